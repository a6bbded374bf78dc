// SPDX-License-Identifier: MIT
// The component in a form description: its value list is set there like its
// entries, and its read-only properties are refused.

#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TForm.h>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds a form from a description text whose middle part each test supplies, so that a test can
// state properties of the component and look at the result or the error. The field must be
// published before the description is loaded, since loading is what sets it.
class TComponentForm : public TForm {
public:
    explicit TComponentForm(const String& body) : TForm(nullptr) {
        PublishField("box", box);
        LoadDescription("object f: TComponentForm\n  object box: TQVComboBox\n" + body +
                        "  end\nend\n");
    }
    String ClassName() const override { return "TComponentForm"; }
    TQVComboBox* box = nullptr;
};

} // namespace

TEST(QVComboBoxInAForm, TakesItsEntriesAndValuesFromTheDescription) {
    // Two entries but three values: the lists need not match in length, and Count follows the
    // values.
    TComponentForm form("    Items.Strings = ('a' 'b')\n    ValueList.Strings = ('1' '2' '3')\n");
    ASSERT_NE(form.box, nullptr);
    EXPECT_EQ(form.box->Items()->ToVector(), (std::vector<String>{"a", "b"}));
    EXPECT_EQ(form.box->ValueList()->ToVector(), (std::vector<String>{"1", "2", "3"}));
    EXPECT_EQ(form.box->Count(), 3);
}

TEST(QVComboBoxInAForm, RefusesTheReadOnlyProperties) {
    for (const String property : {"Actual = '1'", "ActualInt = 1", "Count = 3"})
        ExpectRaises<EPropertyError>([&] { TComponentForm form("    " + property + "\n"); },
                                     "Line 3: Property is read-only");
}
