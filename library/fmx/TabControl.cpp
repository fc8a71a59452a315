#include "library/fmx/TabControl.h"

#include "platform/ui/EventGuard.h"

#include <QPainter>

// The strip draws every visible tab and turns a tap into the choice of the tab under it.
class TQKTabStrip final : public TControl {
    Q_OBJECT

public:
    explicit TQKTabStrip(TQKTabControl* owner) : TControl(owner), FOwner(owner) {}

protected:
    void Click() override {
        const QPointF ponto = FPressAt;
        for (int i = 0; i < FOwner->Count(); ++i)
            if (FOwner->TabRect(i).contains(ponto)) {
                Ui::GuardEvent([&] { FOwner->setTabIndex(i); });
                return;
            }
    }
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override {
        FPressAt = QPointF(x, y);
        TControl::MouseDown(button, shift, x, y);
    }
    void Paint(QPainter& canvas) override {
        canvas.fillRect(LocalRect(), QColor(0xF7, 0xF7, 0xF7));
        canvas.setPen(QColor(0xD0, 0xD0, 0xD0));
        canvas.drawLine(QPointF(0, 0.5), QPointF(Width(), 0.5));
        QFont fonte = canvas.font();
        fonte.setPixelSize(11);
        canvas.setFont(fonte);
        for (int i = 0; i < FOwner->Count(); ++i) {
            const QRectF area = FOwner->TabRect(i);
            if (area.isEmpty())
                continue;
            const TQKTabItem* tab = FOwner->Tab(i);
            const bool ativa = i == FOwner->TabIndex();
            if (ativa)
                canvas.fillRect(QRectF(area.left(), 1, area.width(), 3), FOwner->FActiveColor);
            const QRectF icone(area.center().x() - 12, area.top() + 5, 24, 24);
            canvas.save();
            if (!ativa)
                canvas.setOpacity(0.55);
            canvas.drawPixmap(icone, tab->Icon(), QRectF(tab->Icon().rect()));
            canvas.restore();
            canvas.setPen(ativa ? FOwner->FActiveColor : QColor(0x61, 0x61, 0x61));
            const QRectF texto(area.left() + 2, area.top() + 30, area.width() - 4, area.height() - 31);
            canvas.drawText(texto, Qt::AlignHCenter | Qt::AlignTop,
                            canvas.fontMetrics().elidedText(tab->Caption(), Qt::ElideRight, int(texto.width())));
        }
    }

private:
    TQKTabControl* FOwner;
    QPointF FPressAt;
};

TQKTabItem::TQKTabItem(TQKTabControl* owner, const QString& caption, const QPixmap& icon)
    : TLayout(nullptr), FCaption(caption), FIcon(icon) {
    Q_UNUSED(owner);
}

TQKTabControl::TQKTabControl(QWidget* parent) : TControl(parent) {
    FStrip = new TQKTabStrip(this);
    FStrip->setObjectName("TabStrip");
    FStrip->SetAlign(TAlignLayout::Bottom);
    FStrip->SetHeight(FTabHeight);
    FPages = new TLayout(this);
    FPages->SetAlign(TAlignLayout::Client);
}

TQKTabItem* TQKTabControl::Add(const QString& name, const QString& caption, const QPixmap& icon) {
    auto* tab = new TQKTabItem(this, caption, icon);
    tab->setObjectName(name);
    tab->SetParent(FPages);
    tab->SetAlign(TAlignLayout::Client);
    tab->SetVisible(false);
    FTabs << tab;
    if (FTabIndex < 0)
        setTabIndex(0);
    FStrip->update();
    return tab;
}

void TQKTabControl::setTabIndex(int index) {
    TQKTabItem* tab = Tab(index);
    if (!tab || !tab->FTabVisible || index == FTabIndex)
        return;
    FTabIndex = index;
    ShowActive();
    if (FOnChange)
        FOnChange(this);
}

void TQKTabControl::setTabVisible(TQKTabItem* tab, bool visible) {
    if (!tab || tab->FTabVisible == visible)
        return;
    tab->FTabVisible = visible;
    if (!visible && tab == ActiveTab()) {
        const QList<TQKTabItem*> visiveis = VisibleTabs();
        FTabIndex = -1;
        if (!visiveis.isEmpty())
            setTabIndex(IndexOf(visiveis.first()));
        else
            ShowActive();
    }
    FStrip->update();
}

void TQKTabControl::setTabHeight(float value) {
    FTabHeight = value;
    FStrip->SetHeight(value);
}

void TQKTabControl::setActiveColor(const QColor& value) {
    FActiveColor = value;
    FStrip->update();
}

QList<TQKTabItem*> TQKTabControl::VisibleTabs() const {
    QList<TQKTabItem*> visiveis;
    for (TQKTabItem* tab : FTabs)
        if (tab->FTabVisible)
            visiveis << tab;
    return visiveis;
}

QRectF TQKTabControl::TabRect(int index) const {
    const QList<TQKTabItem*> visiveis = VisibleTabs();
    const int posicao = int(visiveis.indexOf(Tab(index)));
    if (posicao < 0)
        return {};
    const qreal largura = FStrip->Width() / visiveis.size();
    return {posicao * largura, 0, largura, FStrip->Height()};
}

void TQKTabControl::ShowActive() {
    for (int i = 0; i < FTabs.size(); ++i)
        FTabs[i]->SetVisible(i == FTabIndex);
    FStrip->update();
}

#include "TabControl.moc"
