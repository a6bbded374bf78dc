// SPDX-License-Identifier: MIT
// A program that links the component's library and names the component only in
// a form description: linking the target must be all it needs.

#include <qvcombobox/Exception.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TForm.h>

#include <cstdio>
#include <cstdlib>

using namespace qv;

namespace {
class TLinkForm : public TForm {
public:
    TLinkForm() : TForm(nullptr) {
        LoadDescription("object f: TLinkForm\n  object box: TQVComboBox\n  end\nend\n");
    }
    String ClassName() const override { return "TLinkForm"; }
};
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    try {
        TLinkForm form;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
