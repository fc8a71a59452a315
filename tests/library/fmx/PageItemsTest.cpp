/*
 * Tests a list that spreads controls over pages by their height, and the dots that show and choose
 * the page. The dots are first tested alone, for their layout and for the question they raise
 * before a change; the fixture then joins them to a list of ten cards. Page requests, swipes and
 * presses on a dot all lead to the same animated slide, during which further requests are dropped,
 * so tests wait for its end before reading the page.
 */
#include "library/fmx/PageItems.h"
#include "library/fmx/Dotz.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Fingers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Waits (briefly: slides are shortened here) until the list is no longer sliding.
template <typename Paged> void WaitForSlide(const Paged& paged) {
    QElapsedTimer waited;
    waited.start();
    while (paged.Moving() && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TGestureEventInfo Pan(int flags, QPointF at) {
    return GestureStep(igiPan, flags, at);
}

// Three cards of 62 fit into a height of 200 (186), so the ten cards make pages of 3, 3, 3 and 1.
class PagedList : public ::testing::Test {
protected:
    PagedList() {
        TQKPageSlide::SetDuration(30);
        form.SetDisplayScale(1);
        form.SetClientSize(300, 260);
        list = new TQKPageItems(&form);
        list->SetBounds(0, 0, 200, 200);
        list->setItemHeight(62);
        dots = new TQKDotz(&form);
        dots->SetBounds(0, 220, 200, 20);
        dots->setButtonSize(14);
        for (int i = 0; i < 10; ++i) {
            auto* card = new TRectangle;
            card->setObjectName(QString("card%1").arg(i));
            list->AddItem(card);
        }
        // Runs once all cards are in, so that the PageCount handed to the dots below covers the
        // ten of them.
        list->CalculateItems();
        list->setDots(dots);
        dots->setPages(list->PageCount());
        form.show();
    }
    ~PagedList() override { TQKPageSlide::SetDuration(200); }

    // Front holds the page on display, so the names are those of its cards only, in the order the
    // holder keeps them.
    QStringList Shown() const {
        QStringList names;
        for (const TControl* item : list->Front()->Controls())
            names << item->objectName();
        return names;
    }

    TForm form;
    TQKPageItems* list;
    TQKDotz* dots;
};

} // namespace

TEST(QKDotz, LayOutTheirSquaresAndShrinkWhenTooMany) {
    TQKDotz dots;
    dots.SetSize(200, 20);
    dots.setButtonSize(14);
    // A dot takes its size plus a gap of 3. Five take 5 * 17 = 85, so Left is (200 - 85) / 2 =
    // 57.5 and Top is (20 - 14) / 2 = 3. Thirty would need 510, so the size halves to 7 and Count
    // stops at the 20 that fill the width, 20 * 10 = 200, from Left 0.
    struct Case {
        int pages;
        TQKDotz::TButtonInfo expected;
    };
    // A single page draws no dot at all, as no page does.
    const Case cases[] = {
        {5, {14, 57.5f, 3, 5}}, {30, {7, 0, 6.5f, 20}}, {2, {14, 83, 3, 2}}, {1, {14, 100, 3, 0}}, {0, {14, 100, 3, 0}}};
    for (const Case& c : cases) {
        dots.setPages(c.pages);
        const TQKDotz::TButtonInfo info = dots.getButtonInfo();
        EXPECT_FLOAT_EQ(info.Size, c.expected.Size) << c.pages;
        EXPECT_FLOAT_EQ(info.Left, c.expected.Left) << c.pages;
        EXPECT_FLOAT_EQ(info.Top, c.expected.Top) << c.pages;
        EXPECT_EQ(info.Count, c.expected.Count) << c.pages;
    }
}

TEST(QKDotz, AskBeforeEveryChangeAndMayBeRefused) {
    TQKDotz dots;
    dots.SetSize(200, 20);
    dots.setButtonSize(14);
    dots.setPages(5);
    QList<std::pair<int, int>> asked;
    bool refuse = false;
    // The handler decides through CanChange, and it records each question even when it then
    // refuses.
    dots.SetOnChange([&](QObject*, int OldPage, int NewPage, bool& CanChange) {
        asked.append({OldPage, NewPage});
        CanChange = !refuse;
    });
    dots.MouseDown(Qt::LeftButton, {}, 57.5f + 2 * 17 + 5, 10); // the third dot
    EXPECT_EQ(dots.PageIndex(), 2);
    // The third dot covers 91.5 to 105.5, so x = 106.5 hits nothing and raises no question.
    dots.MouseDown(Qt::LeftButton, {}, 57.5f + 2 * 17 + 15, 10); // the gap after it
    // Asking for the current page still raises the question, as the pair {2, 2} shows. Page 9 of 5
    // is asked about too, yet the index stays 2 although the handler agreed.
    dots.setPageIndex(2);
    dots.setPageIndex(9);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{0, 2}, {2, 2}, {2, 9}}));
    refuse = true;
    dots.setPageIndex(1);
    EXPECT_EQ(dots.PageIndex(), 2);
    // A locked row of dots changes without asking, so the standing refusal has no effect and the
    // count of questions stays at 4.
    dots.SetLocked(true);
    dots.setPageIndex(1);
    EXPECT_EQ(dots.PageIndex(), 1);
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(PagedList, PagesHoldAsManyItemsAsFitAndTheLastTheRest) {
    EXPECT_EQ(list->ItemsPerPage(), 3);
    EXPECT_EQ(list->PageCount(), 4);
    EXPECT_EQ(Shown(), QStringList({"card0", "card1", "card2"}));
    int changes = 0;
    list->SetOnChange([&](QObject*) { ++changes; });
    list->setPageIndex(3);
    EXPECT_TRUE(list->Moving());
    WaitForSlide(*list);
    // One change event for the whole slide, not one per page passed on the way from 0 to 3.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->PageIndex(), 3);
    EXPECT_EQ(Shown(), QStringList({"card9"}));
    EXPECT_EQ(dots->PageIndex(), 3);
    list->setPageIndex(4); // beyond the pages
    EXPECT_EQ(list->PageIndex(), 3);
}

TEST_F(PagedList, SwipesTurnPagesWithinTheList) {
    list->CMGesture(Pan(gfBegin, {150, 100}));
    list->CMGesture(Pan(gfEnd, {150, 100})); // no move counts as a swipe back: page 0 stays
    EXPECT_FALSE(list->Moving());
    EXPECT_EQ(list->PageIndex(), 0);
    // Ten units to the left are enough here, whereas the paged grid ignores a swipe of 100.
    list->CMGesture(Pan(gfBegin, {150, 100}));
    list->CMGesture(Pan(gfEnd, {140, 100}));
    WaitForSlide(*list);
    EXPECT_EQ(list->PageIndex(), 1);
}

TEST_F(PagedList, DuringASlideTapsAndPageRequestsChangeNothing) {
    int changes = 0, tapped = 0;
    list->SetOnChange([&](QObject*) { ++changes; });
    for (const TControl* item : list->Front()->Controls())
        const_cast<TControl*>(item)->SetOnClick([&](QObject*) { ++tapped; });
    list->setPageIndex(1);
    ASSERT_TRUE(list->Moving());
    // The point lies on card0, the top card of the page that is sliding out.
    Tap(form, {50, 30});
    list->setPageIndex(2);
    // Four dots begin at (200 - 4 * 17) / 2 = 66, so x = 100 is the left edge of the third and
    // asks for page 2.
    dots->MouseDown(Qt::LeftButton, {}, 100, 10);
    WaitForSlide(*list);
    EXPECT_EQ(list->PageIndex(), 1);
    EXPECT_EQ(dots->PageIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tapped, 0);
}

TEST_F(PagedList, FreeingTheListDuringASlideIsSafe) {
    list->setPageIndex(2);
    ASSERT_TRUE(list->Moving());
    delete list;
    // 100 ms outlast the 30 ms slide, so anything it left waiting in the event loop comes due now,
    // with the list already gone.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    dots->MouseDown(Qt::LeftButton, {}, 100, 10); // the dots outlive the list
    SUCCEED();
}

TEST(QKPageItems, AnEmptyListHasNoPages) {
    TQKPageItems list;
    list.SetSize(200, 200);
    list.setItemHeight(62);
    EXPECT_EQ(list.PageCount(), 0);
    list.setPageIndex(0);
    EXPECT_EQ(list.PageIndex(), 0);
    list.setItemHeight(300); // lower than one item
    // There is an item now, but at a height of 300 none fits into 200. The items per page are then
    // 0, and the page count must come out as 0 instead of dividing by that.
    list.AddItem(new TRectangle);
    EXPECT_EQ(list.PageCount(), 0);
}

TEST_F(PagedList, APageLaidOutAgainWhileShownKeepsItsItemsShown) {
    // A turned tablet resizes the list, which lays its page out again from the hidden holder.
    list->SetBounds(0, 0, 180, 200);
    QApplication::processEvents();
    // Stops on any other number of cards, since over an empty page the loop below would check
    // nothing and pass.
    ASSERT_EQ(Shown().size(), 3);
    for (const TControl* item : list->Front()->Controls()) {
        // Qt hides a widget that moves to another parent until it is shown again, which isVisible
        // reveals. Visible is the control's own setting and could still be true for a card that is
        // missing from the screen.
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_TRUE(item->Visible());
    }
}
