#include "library/uFuncoesComponentes.h"

#include "platform/sys/Exception.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A control that builds a part of its own, as composite controls do.
class TCaixaTitulo final : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Codigo READ Codigo WRITE SetCodigo)

public:
    TCaixaTitulo() : FTitulo(new QLabel("Título", this)) {}
    int Codigo() const { return FCodigo; }
    void SetCodigo(int value) { FCodigo = value; }
    QLabel* Titulo() const { return FTitulo; }

private:
    QLabel* FTitulo;
    int FCodigo = 0;
};

class TNaoRegistrado final : public QWidget {
    Q_OBJECT
};

QWidget* Styled(QWidget* control, const char* styleName) {
    control->setProperty("StyleName", styleName);
    return control;
}

// The template: a card with a title, a hidden note, a panel holding a disabled button, and a
// composite control whose own part was changed.
std::unique_ptr<QFrame> BuildTemplate() {
    RegisterComponentClass<TCaixaTitulo>();
    auto card = std::make_unique<QFrame>();
    Styled(card.get(), "layItem");
    card->setGeometry(0, 0, 300, 120);
    card->setStyleSheet("background: white;");
    auto* title = new QLabel("Pedido 15", card.get());
    Styled(title, "lblTitulo")->setGeometry(5, 5, 200, 20);
    auto* note = new QLabel("oculto", card.get());
    Styled(note, "lblNota")->hide();
    auto* panel = new QFrame(card.get());
    Styled(panel, "rectButtons")->setGeometry(0, 80, 300, 40);
    auto* button = new QPushButton("OK", panel);
    Styled(button, "BtnOk")->setEnabled(false);
    auto* box = new TCaixaTitulo;
    box->setParent(card.get());
    box->SetCodigo(42);
    box->Titulo()->setText("Cliente");
    Styled(box, "caixa");
    return card;
}

} // namespace

TEST(ComponentStream, ACloneHasTheTemplatesValuesChildrenAndStates) {
    const auto card = BuildTemplate();
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ComponentToStream(card.get(), stream);
    EXPECT_EQ(stream.pos(), 0);

    QWidget host;
    QWidget* clone = ComponentFromStream(stream, &host);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parentWidget(), &host);
    EXPECT_STREQ(clone->metaObject()->className(), "QFrame");
    EXPECT_EQ(clone->geometry(), QRect(0, 0, 300, 120));
    EXPECT_EQ(clone->styleSheet(), "background: white;");
    EXPECT_EQ(StyleNameOf(clone), "layItem");

    auto* title = FindComponentByStyle<QLabel>(clone, "LBLTITULO");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Pedido 15");
    EXPECT_EQ(title->geometry(), QRect(5, 5, 200, 20));
    EXPECT_TRUE(FindComponentByStyle(clone, "lblnota")->isHidden());
    EXPECT_TRUE(clone->isVisibleTo(&host));

    auto* button = FindComponentByStyle<QPushButton>(clone, "btnok"); // a grandchild, other case
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "OK");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->parentWidget(), FindComponentByStyle(clone, "rectbuttons"));

    auto* box = FindComponentByStyle<TCaixaTitulo>(clone, "caixa");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Codigo(), 42);
    EXPECT_EQ(box->findChildren<QLabel*>().size(), 1); // its own part is not built twice
    EXPECT_EQ(box->Titulo()->text(), "Cliente");

    // The template is untouched and can be cloned again.
    QWidget* second = ComponentFromStream(stream, &host);
    EXPECT_NE(second, clone);
    EXPECT_EQ(FindComponentByStyle<QLabel>(second, "lbltitulo")->text(), "Pedido 15");
}

TEST(ComponentStream, FindComponentByStyleSearchesDepthFirstInChildOrder) {
    QWidget root;
    auto* first = Styled(new QWidget(&root), "a");
    auto* deep = Styled(new QWidget(first), "alvo");
    Styled(new QWidget(&root), "alvo");
    EXPECT_EQ(FindComponentByStyle(&root, "Alvo"), deep);
    EXPECT_EQ(FindComponentByStyle(&root, "nenhum"), nullptr);
    EXPECT_EQ(FindComponentByStyle(&root, "alv"), nullptr);
    EXPECT_EQ(FindComponentByStyle(nullptr, "a"), nullptr);
}

TEST(ComponentStream, FailuresAreReported) {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ComponentToStream(nullptr, stream);
    EXPECT_EQ(stream.size(), 0);

    TNaoRegistrado unknown;
    try {
        ComponentToStream(&unknown, stream);
        FAIL() << "an unregistered class was written";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("TNaoRegistrado")) << e.Message().toStdString();
    }

    QWidget host;
    QBuffer garbage;
    garbage.setData("not a component stream");
    garbage.open(QIODevice::ReadOnly);
    EXPECT_THROW(ComponentFromStream(garbage, &host), Exception);

    QBuffer truncated;
    truncated.open(QIODevice::ReadWrite);
    ComponentToStream(BuildTemplate().get(), truncated);
    truncated.buffer().chop(10);
    EXPECT_THROW(ComponentFromStream(truncated, &host), Exception);
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty()); // nothing half-read is left
}

TEST(BitmapFromStream, RecolorsEveryPixelButTheEmptyOnesKeepingAlpha) {
    QString resource;
    for (QDirIterator it(":/", {"*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        resource = it.next().mid(2);
        break;
    }
    ASSERT_FALSE(resource.isEmpty()) << "no picture among the resources";
    const QImage original = BitmapFromStream(resource, false, 0);
    ASSERT_FALSE(original.isNull());
    const QImage recolored = BitmapFromStream(resource, true, qRgba(10, 20, 30, 255));
    const QImage argb = original.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb before = argb.pixel(x, y);
            const QRgb after = recolored.pixel(x, y);
            EXPECT_EQ(after, before == 0 ? 0u : qRgba(10, 20, 30, qAlpha(before)));
        }
    EXPECT_THROW(BitmapFromStream("nao/existe.png", false, 0), Exception);
}

#include "uFuncoesComponentesTest.moc"
