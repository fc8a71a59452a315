#pragma once
// A check box with its caption: the Material check-box icon, ticked or not, and a text beside it;
// a tap toggles it unless it is disabled. User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>

class TCaixaMarcacao final : public TControl {
    Q_OBJECT

public:
    explicit TCaixaMarcacao(QWidget* parent = nullptr);

    bool Checked() const { return FChecked; }
    // Fires OnChange when the state changes.
    void SetChecked(bool Value);
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    // A disabled box is drawn faded and ignores taps.
    void SetEnabled(bool Value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

    void Click() override;

protected:
    void Paint(QPainter& canvas) override;

private:
    bool FChecked = false;
    QString FText;
    TNotifyEvent FOnChange;
};
