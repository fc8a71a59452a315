#pragma once
// A text box of several lines (notes): a Qt plain-text editor inside a control, with its text
// and a change event. User-interface thread only.

#include "platform/ui/Control.h"

class QPlainTextEdit;

class TMemo : public TControl {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    QString Text() const;
    // Sets the text; OnChange fires when it differs.
    void SetText(const QString& Value);
    void SetFontSize(float Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* FEditor;
    TNotifyEvent FOnChange;
};
