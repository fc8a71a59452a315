#pragma once
// A multi-line text box: plain text with word wrap, a change event, read-only and enabled states, and
// the same frame as the one-line edits, so that it shows where to type. User-interface thread only.

#include "platform/ui/Control.h"

class QPlainTextEdit;

class TMemo : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TMemo(QWidget* parent = nullptr);

    QString Text() const;
    // Sets the text; OnChange fires when it differs.
    void SetText(const QString& Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    void SetFontSize(float Value);
    // Off where a container already draws the box around the text.
    void SetFrame(bool Value);
    bool IsFocused() const;
    void SetFocus();

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* FEditor;
    TNotifyEvent FOnChange;
};
