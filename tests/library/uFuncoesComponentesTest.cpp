/*
 * Checks that a tree of controls survives a trip through a stream, that controls are found by
 * style name, and that a picture is loaded and recoloured. BuildTemplate registers the classes and
 * builds a card; ComponentToStream writes it, and ComponentFromStream builds a copy under a given
 * parent, which FindComponentByStyle then searches. Classes have to be registered before they are
 * written. Broken streams must raise an exception and leave nothing under the parent.
 */
#include "library/uFuncoesComponentes.h"

#include "platform/sys/Exception.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Control.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QBuffer>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// A control that builds a part of its own, as composite controls do.
class TCaixaTitulo final : public TControl {
    Q_OBJECT
    Q_PROPERTY(int Codigo READ Codigo WRITE SetCodigo)

public:
    // The label exists as soon as the control is constructed. A reader that creates this class
    // therefore already has the label, and must fill it in rather than add another.
    explicit TCaixaTitulo(QWidget* parent = nullptr) : TControl(parent), FTitulo(new TLabel(this)) {
        FTitulo->SetText("Título");
    }
    int Codigo() const { return FCodigo; }
    void SetCodigo(int value) { FCodigo = value; }
    TLabel* Titulo() const { return FTitulo; }

private:
    // Owned by this control as its Qt child, so there is no delete.
    TLabel* FTitulo;
    int FCodigo = 0;
};

// Never registered here, so that writing it fails.
class TNaoRegistrado final : public TControl {
    Q_OBJECT
};

// Returns the control with its own type, so that a name can be given in the middle of an
// expression and the result used at once.
template <class T> T* Styled(T* control, const char* styleName) {
    control->SetStyleName(styleName);
    return control;
}

// The template: a card with a title, a hidden note, a panel holding a disabled button, and a
// composite control whose own part was changed.
std::unique_ptr<TRectangle> BuildTemplate() {
    // Writing refuses an unregistered class. Since several tests build the template, these calls
    // are repeated within one run.
    Ui::RegisterClass<TRectangle>();
    Ui::RegisterClass<TLabel>();
    Ui::RegisterClass<TLayout>();
    Ui::RegisterClass<TCaixaTitulo>();
    auto card = std::make_unique<TRectangle>();
    // The half unit in 300.5 shows whether fractional bounds are kept or rounded to whole pixels.
    Styled(card.get(), "layItem")->SetBounds(0, 0, 300.5f, 120);
    card->Fill()->SetColor(QColor(10, 20, 30));
    card->Margins()->SetLeft(4);
    auto* title = Styled(new TLabel(card.get()), "lblTitulo");
    title->SetText("Pedido 15");
    title->SetBounds(5, 5, 200, 20);
    Styled(new TLabel(card.get()), "lblNota")->SetVisible(false);
    auto* panel = Styled(new TLayout(card.get()), "rectButtons");
    panel->SetAlign(TAlignLayout::Bottom);
    panel->SetHeight(40);
    // Two levels below the card and disabled, so one control covers both nesting and the enabled
    // state.
    Styled(new TRectangle(panel), "BtnOk")->setEnabled(false);
    auto* box = Styled(new TCaixaTitulo(card.get()), "caixa");
    box->SetCodigo(42);
    // Differs from the text set in the constructor. A clone that shows Cliente must have read it
    // from the stream, not got it by being constructed.
    box->Titulo()->SetText("Cliente");
    // The caller owns the card, and the card owns the controls below it.
    return card;
}

} // namespace

TEST(ComponentStream, ACloneHasTheTemplatesValuesChildrenAndStates) {
    const auto card = BuildTemplate();
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ComponentToStream(card.get(), stream);
    // Writing rewinds the stream, so it can be read without a seek.
    EXPECT_EQ(stream.pos(), 0);

    TLayout host;
    host.SetBounds(0, 0, 400, 300);
    // The cast gives null if the root came back as another class.
    auto* clone = qobject_cast<TRectangle*>(ComponentFromStream(stream, &host));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parentWidget(), &host);
    EXPECT_EQ(clone->BoundsRect(), QRectF(0, 0, 300.5f, 120));
    EXPECT_EQ(clone->Fill()->Color(), QColor(10, 20, 30));
    EXPECT_EQ(clone->Margins()->Left(), 4);
    EXPECT_EQ(clone->StyleName(), "layItem");

    auto* title = FindComponentByStyle<TLabel>(clone, "LBLTITULO");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Pedido 15");
    EXPECT_EQ(title->BoundsRect(), QRectF(5, 5, 200, 20));
    EXPECT_FALSE(FindComponentByStyle(clone, "lblnota")->Visible());
    // The host is never shown, so isVisible() would be false here in any case; isVisibleTo asks
    // whether the clone would appear along with its host.
    EXPECT_TRUE(clone->isVisibleTo(&host));

    auto* panel = FindComponentByStyle<TLayout>(clone, "rectbuttons");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Align(), TAlignLayout::Bottom);
    auto* button = FindComponentByStyle(clone, "btnok"); // a grandchild, other case
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->parentWidget(), panel);

    auto* box = FindComponentByStyle<TCaixaTitulo>(clone, "caixa");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Codigo(), 42);
    // Searches the whole subtree, so a label added beside the constructor's own would raise the
    // count to 2.
    EXPECT_EQ(box->findChildren<TLabel*>().size(), 1); // its own part is not built twice
    EXPECT_EQ(box->Titulo()->Text(), "Cliente");

    // It looks like the template.
    const QImage look = clone->grab().toImage();
    const QImage original = card->grab().toImage();
    // Saves both pictures for comparison by eye, but only when the variable names a folder.
    if (const QString folder = qEnvironmentVariable("SARVELINKO_SHOTS"); !folder.isEmpty()) {
        look.save(folder + "/ComponentClone.png");
        original.save(folder + "/ComponentTemplate.png");
    }
    // A window is drawn opaque, a child with alpha: the pixels are what must match.
    EXPECT_EQ(look.convertToFormat(QImage::Format_ARGB32), original.convertToFormat(QImage::Format_ARGB32));

    // The same stream gives a second, separate clone.
    QWidget* second = ComponentFromStream(stream, &host);
    // There is no seek between the two reads, so one stream can serve as a template for many
    // copies.
    EXPECT_NE(second, clone);
    EXPECT_EQ(FindComponentByStyle<TLabel>(second, "lbltitulo")->Text(), "Pedido 15");
}

TEST(ComponentStream, FindComponentByStyleSearchesDepthFirstInChildOrder) {
    TLayout root;
    root.SetStyleName("alvo"); // the parent itself is not a candidate
    auto* first = Styled(new TLayout(&root), "a");
    // Lies under the first child, while its namesake is the root's second child. Going level by
    // level would meet the namesake first; going depth first meets this one.
    auto* deep = Styled(new TLayout(first), "alvo");
    Styled(new TLayout(&root), "alvo");
    EXPECT_EQ(FindComponentByStyle(&root, "Alvo"), deep);
    EXPECT_EQ(FindComponentByStyle(&root, "nenhum"), nullptr);
    // The whole name has to match, so the beginning of alvo finds nothing.
    EXPECT_EQ(FindComponentByStyle(&root, "alv"), nullptr);
    EXPECT_EQ(FindComponentByStyle(nullptr, "a"), nullptr);
}

TEST(ComponentStream, FailuresAreReported) {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ComponentToStream(nullptr, stream);
    EXPECT_EQ(stream.size(), 0);

    TNaoRegistrado unknown;
    // Written as try and catch, because the message must name the class that was refused and
    // EXPECT_THROW would check no more than the type.
    try {
        ComponentToStream(&unknown, stream);
        FAIL() << "an unregistered class was written";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("TNaoRegistrado")) << e.Message().toStdString();
    }

    TLayout host;
    QBuffer garbage;
    // The data is set before opening, since QBuffer ignores setData while it is open.
    garbage.setData("not a component stream");
    garbage.open(QIODevice::ReadOnly);
    EXPECT_THROW(ComponentFromStream(garbage, &host), Exception);

    QBuffer truncated;
    truncated.open(QIODevice::ReadWrite);
    // The temporary template lives until the end of this statement, which is long enough for it to
    // be written.
    ComponentToStream(BuildTemplate().get(), truncated);
    // Cuts the last 10 bytes. The start is still valid, so reading can fail after some controls
    // have been made, and these must be removed from the host again.
    truncated.buffer().chop(10);
    EXPECT_THROW(ComponentFromStream(truncated, &host), Exception);
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty()); // nothing half-read is left
}

TEST(BitmapFromStream, RecolorsEveryPixelButTheEmptyOnesKeepingAlpha) {
    QString resource;
    // Takes whichever PNG the resources list first, so the test depends on no particular picture.
    // mid(2) strips the leading ":/", because BitmapFromStream is given names without it.
    for (QDirIterator it(":/", {"*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        resource = it.next().mid(2);
        break;
    }
    ASSERT_FALSE(resource.isEmpty()) << "no picture among the resources";
    const QImage original = BitmapFromStream(resource, false, 0);
    ASSERT_FALSE(original.isNull());
    const QImage recolored = BitmapFromStream(resource, true, qRgba(10, 20, 30, 255));
    // This format keeps colour and alpha apart, so the values can be compared pixel by pixel.
    const QImage argb = original.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb before = argb.pixel(x, y);
            const QRgb after = recolored.pixel(x, y);
            // A pixel whose whole value is 0 stays 0. Any other takes the new colour with its old
            // alpha: one with alpha 128 becomes (10, 20, 30, 128).
            EXPECT_EQ(after, before == 0 ? 0u : qRgba(10, 20, 30, qAlpha(before)));
        }
    // A missing picture raises an exception instead of giving a null image.
    EXPECT_THROW(BitmapFromStream("nao/existe.png", false, 0), Exception);
}

#include "uFuncoesComponentesTest.moc"
