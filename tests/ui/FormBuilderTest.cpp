// SPDX-License-Identifier: MIT
#include "ClassRegistry.h"
#include "Exception.h"
#include "ExpectRaises.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TListBox.h"
#include "TPanel.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class TTestForm : public TForm {
public:
    explicit TTestForm(const String& description) : TForm(nullptr) {
        PublishField("box", box);
        PublishField("list", list);
        PublishMethod("Clicked", [this](TObject*) { ++clicks; });
        LoadDescription(description);
    }
    String ClassName() const override { return "TTestForm"; }
    TComboBox* box = nullptr;
    TListBox* list = nullptr;
    int clicks = 0;
};

// A form class of a program's own that adds a property of its own.
class TAnswerForm : public TForm {
public:
    static constexpr const char* TypeName = "TAnswerForm";
    explicit TAnswerForm(const String& description) : TForm(nullptr) {
        static const bool registered = [] {
            ClassRegistry::Instance().Register<TAnswerForm, TForm>(
                {{"Answer",
                  FormValues::IntSetter(&TAnswerForm::SetAnswer, FormValues::CountRange)}},
                ClassRegistry::Creation::Never);
            return true;
        }();
        (void)registered;
        LoadDescription(description);
    }
    String ClassName() const override { return TypeName; }
    void SetAnswer(int answer) { this->answer = answer; }
    int answer = 0;
};

String FormWith(const String& body) {
    return "object f: TTestForm\n" + body + "end\n";
}

} // namespace

TEST(FormBuilder, BuildsControlsIntoFieldsAndBindsEvents) {
    TTestForm form(FormWith("  Caption = 'Title'\n"
                            "  object box: TComboBox\n"
                            "    Left = 16\n"
                            "    Items.Strings = ('a' 'b')\n"
                            "    OnClick = Clicked\n"
                            "  end\n"
                            "  object list: TListBox\n"
                            "    Anchors = [akLeft, akBottom]\n"
                            "  end\n"));
    EXPECT_EQ(form.Name(), "f");
    EXPECT_EQ(form.Caption(), "Title");
    ASSERT_NE(form.box, nullptr);
    EXPECT_EQ(form.box->Name(), "box");
    EXPECT_EQ(form.box->Parent(), &form);
    EXPECT_EQ(form.box->Owner(), &form);
    EXPECT_EQ(form.box->Left(), 16);
    EXPECT_EQ(form.box->Items()->Count(), 2);
    form.box->OnClick(form.box);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.list->Anchors(), unsigned(akLeft | akBottom));
}

TEST(FormBuilder, ErrorsNameTheLine) {
    const struct {
        String body;
        String message;
    } cases[] = {
        {"  object x: TNoSuchClass\n  end\n", "Line 2: Class TNoSuchClass not found"},
        {"  Colour = 1\n", "Line 2: Unknown property TForm.Colour"},
        {"  Left = 'far'\n", "Line 2: Invalid property value: integer expected, string found"},
        {"  object box: TComboBox\n    OnClick = Missing\n  end\n",
         "Line 3: Method Missing not found"},
        {"  object box: TListBox\n  end\n", "Line 2: Field box is no TListBox"},
        {"  object p: TPanel\n    BevelOuter = bvDeep\n  end\n",
         "Line 3: Invalid property value: unknown bevel 'bvDeep'"},
        {"  Font.Height = -2147483648\n",
         "Line 2: Invalid property value: -2147483648 is not in -1000..1000"},
        {"  Width = -2147483648\n",
         "Line 2: Invalid property value: -2147483648 is not in 0..32767"},
        {"  Left = 2147483647\n",
         "Line 2: Invalid property value: 2147483647 is not in -32768..32767"},
        {"  Color = 4294967296\n",
         "Line 2: Invalid property value: 4294967296 is not in -2147483648..2147483647"},
        {"  object p: TPanel\n    Width = 40000\n  end\n",
         "Line 3: Invalid property value: 40000 is not in 0..32767"},
        {"  Constraints.MinHeight = -1\n", "Line 2: Invalid property value: -1 is not in 0..32767"},
        {"  object box: TComboBox\n  end\n", "Line 1: No object fills field list"},
        {"  object list: TListBox\n  end\n  object list: TListBox\n  end\n",
         "Line 4: Object name list is used twice"},
        {"  object list: TListBox\n    Anchors = [akLeft,]\n  end\n",
         "Line 3: Set element expected"},
        {"  Left = 1\n  Top = 2\n  Left = 3\n", "Line 4: Property Left is set twice"},
        {"  object f: TPanel\n  end\n", "Line 2: Object name f is used twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ExpectRaises<EParserError>([&] { TTestForm form(FormWith(c.body)); }, c.message);
    }
    ExpectRaises<EParserError>([&] { TTestForm form("object f: TOther\nend\n"); },
                               "Line 1: Class TOther is not TTestForm");
}

TEST(FormBuilder, AFormClassOfAProgramsOwnAddsItsProperties) {
    TAnswerForm form("object f: TAnswerForm\n  Answer = 42\n  Caption = 'Asked'\nend\n");
    EXPECT_EQ(form.answer, 42);
    EXPECT_EQ(form.Caption(), "Asked");
    ExpectRaises<EParserError>([] { TAnswerForm f("object f: TAnswerForm\n  Colour = 1\nend\n"); },
                               "Line 2: Unknown property TAnswerForm.Colour");
    EXPECT_EQ(ClassRegistry::Instance().Find("TAnswerForm")->create, nullptr);
}
