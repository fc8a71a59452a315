/*
 * Checks the number edit together with the keypad that types into it. ShowKeyboard() or a tap
 * opens the keypad, selects the edit's text and makes the edit the keypad's target; closing it
 * reformats and clamps the text and clears the target. The keypad is shared by the edits and lives
 * inside a form, so it goes away with that form. Expected texts use a comma as decimal separator
 * unless a test sets another.
 */
#include "library/fmx/NumberEdit.h"
#include "library/fmx/VirtualNumPad.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "tests/support/Esperas.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"
#include "tests/support/TecladoNumerico.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A form with a number edit on it; the keypad opens inside the form.
class NumberEditOnAForm : public ::testing::Test {
protected:
    // The form is held by pointer so that a test can destroy it early. The edit belongs to the
    // form, and its pointer must not be used after that.
    NumberEditOnAForm() : form(std::make_unique<TForm>()) {
        form->SetDisplayScale(1);
        form->SetClientSize(400, 600);
        edit = new TQKNumberEdit(form.get());
        edit->SetBounds(150, 100, 100, 32);
        form->show();
    }

    // Null until an edit has first opened the keypad, and again after its form is gone.
    TQKVirtualNumPad* Pad() const { return TQKVirtualNumPad::Existing(); }
    // Taps the keys of the captions on the keypad, "," being the lower-left key and "<" backspace.
    void Keys(const QString& captions) {
        for (const QChar c : captions) {
            // Buttons are numbered row by row: 1 to 9 have the indices 0 to 8, then come the
            // lower-left key, 0 and backspace. The 5 gives 5 - 1 = 4. Other characters have no
            // button and must not be passed.
            const int index = c == ',' ? 9 : c == '<' ? 11 : c == '0' ? 10 : c.digitValue() - 1;
            Pad()->Buttons(index)->Click();
        }
    }

    std::unique_ptr<TForm> form;
    TQKNumberEdit* edit;
};

// The display's ratio this run has: 1, or what QT_SCALE_FACTOR asks for.
qreal RatioOfTheRun() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                                        : 1.0;
}

} // namespace

TEST_F(NumberEditOnAForm, KeysTypeAndLeavingReformatsAndClamps) {
    struct Case {
        int places;
        bool useMin;
        double min;
        bool useMax;
        double max;
        QString keys;
        QString shown;
    };
    // In the last case 987 loses two digits to backspace, leaving 9, and the 6 makes it 96. With 0
    // places the text gets no separator.
    const Case cases[] = {
        {2, false, 0, false, 0, "12,3", "12,30"},
        {2, false, 0, true, 100, "150", "100,00"},
        {2, true, 5, true, 100, "150", "100,00"}, // above the maximum only the maximum applies
        {2, true, 5, false, 0, "3", "5,00"},
        {2, true, 5, false, 0, "<,", "0,00"},     // not a number: 0 even under the minimum
        {2, false, 0, false, 0, "1,2,5", "1,25"}, // a second separator is refused
        {0, false, 0, false, 0, "42", "42"},
        {2, false, 0, false, 0, "987<<6", "96,00"}, // backspace deletes before the caret
    };
    for (const Case& c : cases) {
        // The edit is shared by the cases, so its text and all five settings are set anew each
        // time. The old 7,00 also shows that the first key replaces it.
        edit->SetText("7,00");
        edit->SetDecimalPlaces(c.places);
        edit->SetUseMinValue(c.useMin);
        edit->SetMinValue(c.min);
        edit->SetUseMaxValue(c.useMax);
        edit->SetMaxValue(c.max);
        edit->ShowKeyboard();
        ASSERT_TRUE(Pad() && Pad()->IsOpen());
        EXPECT_EQ(Pad()->Target(), edit);
        Keys(c.keys);
        Pad()->Close();
        EXPECT_EQ(edit->Text(), c.shown) << c.keys.toStdString();
        EXPECT_EQ(Pad()->Target(), nullptr);
    }
}

TEST_F(NumberEditOnAForm, TheFirstKeyReplacesTheTextAndTheNextOnesAppend) {
    edit->SetValue(55);
    EXPECT_EQ(edit->Text(), "55,00");
    edit->ShowKeyboard();
    // The whole text is selected on opening, which is why the 7 replaces it; typing clears the
    // selection, so the 8 is appended.
    EXPECT_EQ(edit->SelText(), "55,00");
    Keys("7");
    EXPECT_EQ(edit->Text(), "7");
    Keys("8");
    EXPECT_EQ(edit->Text(), "78");
    Pad()->Close();
    edit->SetValue(3.5);
    edit->ShowKeyboard();
    // Backspace on a selection removes all of it, not just the last digit.
    Keys("<");
    EXPECT_EQ(edit->Text(), "");
}

// Run at ratio 1 and, by a second CTest entry, at ratio 2.
TEST_F(NumberEditOnAForm, ATapAnywhereOnTheEditSelectsItsValueSoTheFirstKeyReplacesIt) {
    // A form of its own, because the fixture fixes its display scale at 1 and this test must take
    // the ratio of the run.
    TForm screen;
    screen.SetClientSize(400, 600);
    auto* desconto = new TQKNumberEdit(&screen);
    desconto->SetBounds(150, 100, 100, 32);
    auto* tabela = new TQKNumberEdit(&screen);
    tabela->SetBounds(150, 20, 100, 32); // clear of the keypad, which opens below the first edit
    screen.show();
    screen.activateWindow();
    // The window system activates a window in its own time, so the test waits for it before
    // tapping.
    ASSERT_TRUE(EsperarAte([&] { return screen.isActiveWindow(); }));
    EXPECT_EQ(screen.devicePixelRatio(), RatioOfTheRun());
    struct Case {
        int places;
        QString shown;
        double share; // where the finger lands, from the left edge
        QString keys;
        QStringList typed; // the text after each key
    };
    const Case cases[] = {
        {0, "2", 0.05, "3", {"3"}},                  // instalments: "2", then 3
        {2, "0,00", 0.5, "30", {"3", "30"}},         // the order discount
        {2, "12,50", 0.97, "<9", {"", "9"}},         // backspace takes the whole value
        {2, "7,25", 0.8, "1,5", {"1", "1,", "1,5"}}, // the finger on the decimals
    };
    for (const Case& c : cases) {
        desconto->SetDecimalPlaces(c.places);
        desconto->SetText(c.shown);
        TocarEdit(*desconto, c.share);
        ASSERT_TRUE(Pad() && Pad()->IsOpen());
        EXPECT_EQ(desconto->SelText(), c.shown) << c.shown.toStdString() << " at " << c.share;
        // typed needs one entry per key: for <9 these are the empty text and then 9.
        for (int k = 0; k < c.keys.size(); ++k) {
            TocarTeclas(c.keys.mid(k, 1));
            EXPECT_EQ(desconto->Text(), c.typed.at(k))
                << c.shown.toStdString() << " then " << c.keys.left(k + 1).toStdString();
        }
        Pad()->Close();
    }

    // A tap on a second edit while the first one types: the second one's value is selected as well.
    tabela->SetValue(5);
    desconto->SetValue(10);
    TocarEdit(*desconto, 0.3);
    TocarTeclas("4");
    // Moving to the other edit counts as leaving the first, so its 4 becomes 4,00 while the keypad
    // stays in use with a new target.
    TocarEdit(*tabela, 0.3);
    EXPECT_EQ(desconto->Text(), "4,00");
    EXPECT_EQ(Pad()->Target(), tabela);
    EXPECT_EQ(tabela->SelText(), "5,00");
    TocarTeclas("8");
    EXPECT_EQ(tabela->Text(), "8");
    Pad()->Close();
}

TEST_F(NumberEditOnAForm, LeavingTellsTheOwnerOnlyWhenTheNumberChanged) {
    // The owner hears every key; on leaving it hears once more only when the clamp or the places
    // changed the number, so that it holds what the edit shows.
    struct Case {
        QString keys;
        QString shown;
        bool toldOnLeaving;
    };
    // 300 is cut to 100 and 2,346 rounded to 2,35, so the number changes. 12,3 and 12,30 are the
    // same number, and an emptied edit already counts as 0, so nothing is reported for these.
    const Case cases[] = {
        {"300", "100,00", true}, {"2,346", "2,35", true}, {"12,3", "12,30", false},
        {"<", "0,00", false},    {"8", "8,00", false},
    };
    edit->SetUseMaxValue(true);
    edit->SetMaxValue(100);
    for (const Case& c : cases) {
        edit->SetValue(50);
        QList<double> heard;
        // Set after SetValue(50), so that this change isn't among the reports.
        edit->SetOnChange([&](QObject*) { heard.append(edit->Value()); });
        edit->ShowKeyboard();
        Keys(c.keys);
        // Taken before closing, so that the difference below counts just the reports caused by
        // leaving.
        const qsizetype whileTyping = heard.size();
        Pad()->Close();
        // The handler refers to heard, which ends with this pass of the loop, so it must be
        // removed before the next SetValue().
        edit->SetOnChange({});
        EXPECT_EQ(edit->Text(), c.shown) << c.keys.toStdString();
        EXPECT_EQ(heard.size() - whileTyping, c.toldOnLeaving ? 1 : 0) << c.keys.toStdString();
        EXPECT_EQ(heard.last(), edit->Value()) << c.keys.toStdString();
    }
}

TEST_F(NumberEditOnAForm, ValuesUseTheEditsOwnFormat) {
    edit->SetDecimalPlaces(0);
    edit->SetFixedSize(8);
    // Seven digits are filled up with a leading zero to the fixed size of 8.
    edit->SetValue(1234567);
    EXPECT_EQ(edit->Text(), "01234567");
    edit->SetFixedSize(0);
    edit->SetDecimalPlaces(2);
    // Rounds to zero at two places, and no minus sign may remain.
    edit->SetValue(-0.004);
    EXPECT_EQ(edit->Text(), "0,00");
    edit->SetText("12,75");
    EXPECT_DOUBLE_EQ(edit->Value(), 12.75);
    // Grouping points aren't accepted: the text as a whole is no number, so the value is 0 and not
    // 1234.5.
    edit->SetText("1.234,5");
    EXPECT_DOUBLE_EQ(edit->Value(), 0);
    edit->SetDecimalSeparator('.');
    edit->SetValue(2.5);
    EXPECT_EQ(edit->Text(), "2.50");
    EXPECT_DOUBLE_EQ(edit->Value(), 2.5);
    EXPECT_EQ(QLocale().decimalPoint(), QLocale::system().decimalPoint()); // the process's stays
}

TEST_F(NumberEditOnAForm, TheLowerLeftKeyFollowsTheKind) {
    int closed = 0, searched = 0;
    edit->SetOnCloseKeyboard([&](QObject*) { ++closed; });
    edit->SetOnSearch([&](QObject*) { ++searched; });
    // Without decimals there is no use for a separator, so the key becomes "return", which closes
    // the keypad and calls the close handler.
    edit->SetDecimalPlaces(0);
    edit->SetText("12");
    edit->ShowKeyboard();
    EXPECT_EQ(Pad()->Kind(), TQKVirtualNumPadType::ntInteger);
    EXPECT_EQ(Pad()->Buttons(9)->TextValue(), "return");
    Pad()->Buttons(9)->Click();
    EXPECT_FALSE(Pad()->IsOpen());
    EXPECT_EQ(closed, 1);

    // With search on, the key closes the keypad too but calls the search handler, and the text
    // stays as it was.
    edit->SetSearch(true);
    edit->ShowKeyboard();
    EXPECT_EQ(Pad()->Kind(), TQKVirtualNumPadType::ntSearch);
    Pad()->Buttons(9)->Click();
    EXPECT_FALSE(Pad()->IsOpen());
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(edit->Text(), "12");

    edit->SetSearch(false);
    edit->SetDecimalPlaces(2);
    edit->ShowKeyboard();
    EXPECT_EQ(Pad()->Kind(), TQKVirtualNumPadType::ntFloat);
    EXPECT_EQ(Pad()->Buttons(9)->TextValue(), ",");
}

TEST_F(NumberEditOnAForm, ReadOnlyEditsNeverOpenTheKeypadAndNewEditsDoNotTakeIt) {
    edit->ShowKeyboard();
    auto* other = new TQKNumberEdit(form.get());
    // Creating and placing a second edit while the keypad is open must not redirect the keys.
    other->SetBounds(10, 10, 80, 32);
    EXPECT_EQ(Pad()->Target(), edit);
    Keys("9");
    EXPECT_EQ(edit->Text(), "9");
    EXPECT_EQ(other->Text(), "");
    Pad()->Close();

    auto* locked = new TQKNumberEdit(form.get());
    locked->SetReadOnly(true);
    locked->ShowKeyboard();
    EXPECT_FALSE(Pad()->IsOpen());
}

TEST_F(NumberEditOnAForm, ATapElsewhereClosesTheKeypadAndStillReachesItsControl) {
    auto* button = new TRectangle(form.get());
    button->SetBounds(10, 500, 80, 40);
    int clicks = 0;
    button->SetOnClick([&](QObject*) { ++clicks; });
    edit->ShowKeyboard();
    Keys("4");
    // The point lies on the button and clear of both the edit and the keypad. One tap has to close
    // the keypad, reformat the 4 and still click the button.
    Tap(*form, {50, 520});
    EXPECT_FALSE(Pad()->IsOpen());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->Text(), "4,00");
}

TEST_F(NumberEditOnAForm, TheKeypadIsMadeAgainWhenItsFormWentAway) {
    edit->ShowKeyboard();
    ASSERT_NE(Pad(), nullptr);
    // The keypad is destroyed along with the form, and Existing() must then return null instead of
    // a stale pointer. The next ShowKeyboard() makes a new one inside the second form.
    form.reset();
    EXPECT_EQ(Pad(), nullptr);
    TForm second;
    second.SetClientSize(400, 600);
    auto* edit2 = new TQKNumberEdit(&second);
    edit2->SetBounds(10, 10, 100, 32);
    second.show();
    edit2->ShowKeyboard();
    ASSERT_NE(Pad(), nullptr);
    EXPECT_EQ(Pad()->parentWidget(), &second);
    EXPECT_EQ(Pad()->Target(), edit2);
}

TEST_F(NumberEditOnAForm, TheKeypadOpensBelowOrAboveAndPointsAtTheEdit) {
    struct Case {
        QRectF edit;
        QPointF keypad;
        bool above;
        float arrowOffset;
    };
    // The positions fit a keypad of 271 by 233. Centred under the first edit it starts at 200 -
    // 135.5 = 64.5. Below the second it would reach 532 + 233 = 765 of 600, so it goes to 500 -
    // 233 = 267. At the right edge it starts at 400 - 271 = 129.
    const Case cases[] = {
        {{150, 100, 100, 32}, {64.5, 132}, false, 0},   // below, centred
        {{150, 500, 100, 32}, {64.5, 267}, true, 0},    // no room below: above
        {{10, 100, 100, 32}, {10, 132}, false, 37.5},   // at the left edge: left-aligned
        {{350, 100, 40, 32}, {129, 132}, false, 233.5}, // at the right edge: against it
        {{350, 500, 40, 32}, {129, 267}, true, 246},
    };
    for (const Case& c : cases) {
        edit->SetBounds(c.edit);
        edit->ShowKeyboard();
        EXPECT_EQ(Pad()->Position()->Point(), c.keypad) << c.edit.x() << "," << c.edit.y();
        EXPECT_EQ(Pad()->Callout()->CalloutSide(),
                  c.above ? TQKCallout::TSide::Bottom : TQKCallout::TSide::Top);
        EXPECT_FLOAT_EQ(Pad()->Callout()->CalloutOffset(), c.arrowOffset);
        // The corner button away from the arrow is the rounded one: the first when the arrow
        // points down, the last when it points up.
        EXPECT_EQ(Pad()->Buttons(0)->Corners(), c.above ? TCorners(Ui::TopLeft) : TCorners());
        EXPECT_EQ(Pad()->Buttons(11)->Corners(), c.above ? TCorners() : TCorners(Ui::BottomRight));
        Pad()->Close();
    }
}

TEST_F(NumberEditOnAForm, PicturesOfTheKeypadOpenAboveAnEditNearTheBottom) {
    for (const qreal ratio : {1.0, 2.0}) {
        TForm screen;
        screen.SetDisplayScale(ratio);
        screen.SetClientSize(400, 420);
        Ground(&screen, Qt::white);
        auto* caption = new TLabel(&screen);
        caption->SetBounds(20, 340, 200, 20);
        caption->SetText("Quantidade de pares");
        auto* quantity = new TQKNumberEdit(&screen);
        // The edit ends at 398 of 420, so the keypad must open above it.
        quantity->SetBounds(20, 362, 120, 36);
        quantity->SetFontSize(18);
        quantity->SetValue(12.5);
        screen.show();
        quantity->ShowKeyboard();
        const QImage shot = RenderAt(screen, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("keypad-%1x.png").arg(ratio)));
        // Positions are in form units and so are the same at both ratios.
        EXPECT_EQ(TQKVirtualNumPad::Existing()->Position()->Point(), QPointF(20, 362 - 233));
        // The picture has ratio times as many pixels each way, so the form's point 60, 200, inside
        // the keypad, is scaled before it is read.
        EXPECT_TRUE(NearColor(shot.pixelColor(int(60 * ratio), int(200 * ratio)), QColor(Qt::white)) ||
                    NearColor(shot.pixelColor(int(60 * ratio), int(200 * ratio)), QColor(0xF0, 0xF0, 0xF0)));
        TQKVirtualNumPad::Existing()->Close();
    }
}
