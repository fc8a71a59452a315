#include "lookups/uEditBusca.h"

#include "library/MaterialIcons.h"

#include <QPainter>

namespace {

// The glyph at the end of the field; a tap on it is a tap on the field.
class TLupaBusca final : public TControl {
    Q_OBJECT

public:
    explicit TLupaBusca(QWidget* parent = nullptr) : TControl(parent) {
        SetWidth(28);
        SetAlign(TAlignLayout::Right);
    }

protected:
    void Click() override {
        if (auto* campo = qobject_cast<TEdit*>(parentWidget()); campo && campo->OnClick())
            campo->OnClick()(campo);
    }
    void Paint(QPainter& canvas) override {
        MaterialIcons::Draw(canvas, LocalRect(), "search", QColor(0x75, 0x75, 0x75));
    }
};

} // namespace

TEditBusca::TEditBusca(QWidget* parent) : TEdit(parent) {
    SetReadOnly(true);
    new TLupaBusca(this);
}

void TEditBusca::EditPressed() {
    if (OnClick())
        OnClick()(this);
}

#include "uEditBusca.moc"
