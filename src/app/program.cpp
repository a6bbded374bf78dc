#include "TApplication.h"
#include "main.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(fmMain);
    Application->Run();
    return 0;
}
