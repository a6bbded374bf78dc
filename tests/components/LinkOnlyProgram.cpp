// SPDX-License-Identifier: MIT
// A program that links the component's library and names the component and
// every control of the class library only in a form description: linking the
// target must be all it needs, whether the libraries are static or shared.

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
        LoadDescription("object f: TLinkForm\n"
                        "  object box: TQVComboBox\n  end\n"
                        "  object combo: TComboBox\n  end\n"
                        "  object label: TLabel\n  end\n"
                        "  object panel: TPanel\n"
                        "    object bevel: TBevel\n    end\n"
                        "    object button: TSpeedButton\n      Flat = True\n    end\n"
                        "  end\n"
                        "  object memo: TMemo\n  end\n"
                        "  object list: TListBox\n  end\n"
                        "end\n");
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
