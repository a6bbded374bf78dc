// SPDX-License-Identifier: MIT
#include "ExpectRaises.h"
#include <qvcombobox/ClassRegistry.h>
#include <qvcombobox/Exception.h>
#include <qvcombobox/TComboBox.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TListBox.h>
#include <qvcombobox/TPanel.h>

#include <gtest/gtest.h>

#include <QWidget>

using namespace qv;

namespace {

// Builds forms from text descriptions and checks the result: the controls made, the fields and
// events bound to them, the message and line of a refusal, and the range a number may take.
// TTestForm publishes its fields and its method and then loads the description within its
// constructor, so a bad description surfaces as an EParserError from constructing the form.
// FormWith and WithSetting wrap a snippet into a whole description with known line numbers, on
// which the expected messages depend. TAnswerForm goes the same way, but first registers a
// property of its own.
class TTestForm : public TForm {
public:
    explicit TTestForm(const String& description) : TForm(nullptr) {
        // Publishing comes before LoadDescription, which looks names up among what is published:
        // an object named box lands in the field, and OnClick = Clicked finds the lambda. A
        // published field must also be filled, or the load raises "No object fills field list".
        PublishField("box", box);
        PublishField("list", list);
        PublishMethod("Clicked", [this](TObject*) { ++clicks; });
        LoadDescription(description);
    }
    // The class on the description's first line must match this name: "object f: TOther" raises
    // "Class TOther is not TTestForm".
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
        // A local static runs its initialiser once, at the first construction, so further forms do
        // not register the class again. It must stand before LoadDescription, which needs Answer
        // to be known.
        static const bool registered = [] {
            // Naming TForm as the base keeps inherited properties such as Caption usable beside
            // Answer. Creation::Never leaves the entry's create null, as the test below checks.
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

// A description that builds, whose object of class `where` (the form, a panel,
// the box or the list) makes `setting` first: on line 2 for the form, 3 for
// the others.
String WithSetting(const String& where, const String& setting) {
    // The box and the list have to be in the text whatever is tested, because TTestForm publishes
    // a field for both.
    const std::pair<String, String> children[] = {
        {"TPanel", "p"}, {"TComboBox", "box"}, {"TListBox", "list"}};
    String text = "object f: TTestForm\n";
    if (where == "TTestForm")
        text += "  " + setting + "\n";
    for (const auto& [className, name] : children)
        if (className == where)
            text += "  object " + name + ": " + className + "\n    " + setting + "\n  end\n";
    // The remaining children follow without settings. For the form itself nothing matched above,
    // so all three are written here.
    for (const auto& [className, name] : children)
        if (className != where)
            text += "  object " + name + ": " + className + "\n  end\n";
    return text + "end\n";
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
    // The event is called directly, with no mouse involved: this tests that the name Clicked was
    // bound to the published method.
    form.box->OnClick(form.box);
    EXPECT_EQ(form.clicks, 1);
    // Equality, not a bit test: the set in the description replaces the anchors whole, leaving no
    // other side anchored.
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
         "Line 2: Invalid property value: -2147483648 is not in -500..500"},
        {"  Width = -2147483648\n",
         "Line 2: Invalid property value: -2147483648 is not in 0..8192"},
        {"  Left = 2147483647\n",
         "Line 2: Invalid property value: 2147483647 is not in -32768..32767"},
        {"  Color = 4294967296\n",
         "Line 2: Invalid property value: 4294967296 is not in -2147483648..2147483647"},
        {"  object p: TPanel\n    Width = 40000\n  end\n",
         "Line 3: Invalid property value: 40000 is not in 0..8192"},
        {"  Constraints.MinHeight = -1\n", "Line 2: Invalid property value: -1 is not in 0..8192"},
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
    // Written out in full, because FormWith puts TTestForm on the first line.
    ExpectRaises<EParserError>([&] { TTestForm form("object f: TOther\nend\n"); },
                               "Line 1: Class TOther is not TTestForm");
}

TEST(FormBuilder, AFormClassOfAProgramsOwnAddsItsProperties) {
    TAnswerForm form("object f: TAnswerForm\n  Answer = 42\n  Caption = 'Asked'\nend\n");
    EXPECT_EQ(form.answer, 42);
    EXPECT_EQ(form.Caption(), "Asked");
    // The message names the registered class itself, while the same mistake in a TTestForm, which
    // registers nothing here, is reported above as TForm.Colour.
    ExpectRaises<EParserError>([] { TAnswerForm f("object f: TAnswerForm\n  Colour = 1\nend\n"); },
                               "Line 2: Unknown property TAnswerForm.Colour");
    EXPECT_EQ(ClassRegistry::Instance().Find("TAnswerForm")->create, nullptr);
}

// Every number that costs memory or time to show is held to what a screen
// shows: its ends build, one past either is refused on its line.
TEST(FormBuilder, NumbersStayWithinWhatAScreenShows) {
    // The bounds are long long so that one past an int's end can be formed: MaxLength's 2147483647
    // + 1 gives 2147483648 without overflow.
    const struct {
        const char* where;
        const char* property;
        long long min, max;
    } cases[] = {
        {"TTestForm", "Left", -32768, 32767},
        {"TTestForm", "Top", -32768, 32767},
        {"TTestForm", "Width", 0, 8192},
        {"TTestForm", "Height", 0, 8192},
        {"TTestForm", "Constraints.MinWidth", 0, 8192},
        {"TTestForm", "Constraints.MaxWidth", 0, 8192},
        {"TTestForm", "Constraints.MinHeight", 0, 8192},
        {"TTestForm", "Constraints.MaxHeight", 0, 8192},
        {"TTestForm", "Font.Height", -500, 500},
        {"TPanel", "Left", -32768, 32767},
        {"TPanel", "Width", 0, 8192},
        {"TPanel", "Height", 0, 8192},
        {"TPanel", "Font.Height", -500, 500},
        {"TPanel", "TabOrder", -1, 32767},
        {"TComboBox", "ItemHeight", 0, 8192},
        {"TComboBox", "DropDownCount", 0, 32767},
        {"TComboBox", "MaxLength", 0, 2147483647},
        {"TListBox", "ItemHeight", 0, 8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.where) + "." + c.property);
        // Matches where WithSetting puts the setting: directly under the form's header, or one
        // line deeper inside a child.
        const int line = String(c.where) == "TTestForm" ? 2 : 3;
        const String range = std::to_string(c.min) + ".." + std::to_string(c.max);
        for (long long accepted : {c.min, c.max}) {
            // The brackets make the right-hand side a string first; without them two character
            // pointers would be added, which does not compile.
            const String setting = c.property + (" = " + std::to_string(accepted));
            EXPECT_NO_THROW(TTestForm form(WithSetting(c.where, setting))) << setting;
        }
        // For Left these are -32769 and 32768, and the message must quote the refused value and
        // both ends of the range.
        for (long long refused : {c.min - 1, c.max + 1}) {
            const String value = std::to_string(refused);
            ExpectRaises<EParserError>(
                [&] { TTestForm form(WithSetting(c.where, c.property + (" = " + value))); },
                "Line " + IntToStr(line) + ": Invalid property value: " + value + " is not in " +
                    range);
        }
    }
}

// The largest size, at the largest font, whose scale would make the window
// tens of thousands of pixels a side: the window asks for 8192 at most, and so
// does its minimum size, so its backing store stays within 256 MiB.
TEST(FormBuilder, TheLargestFormMakesAWindowOf8192PixelsASideAtMost) {
    // WithSetting indents just the first line of a setting, so the further lines bring their own
    // line breaks and indentation.
    TTestForm form(WithSetting("TTestForm", "Width = 8192\n  Height = 8192\n"
                                            "  Constraints.MinWidth = 8192\n"
                                            "  Constraints.MinHeight = 8192\n"
                                            "  Font.Height = -500"));
    // Guards the point of the test: at a scale above 30, a width of 8192 would come to more than
    // 245000 pixels, so the sizes below can be met only by a cap.
    ASSERT_GT(form.TextScale(), 30.0);
    const QWidget* window = form.Handle();
    EXPECT_EQ(window->size(), QSize(8192, 8192));
    EXPECT_EQ(window->minimumSize(), QSize(8192, 8192));
}
