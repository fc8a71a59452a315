#pragma once
// A named command that buttons and tappable controls run when released: text, enabled
// state, picture index and the handler that does the work. User-interface thread only.

#include "platform/ui/UiTypes.h"

#include <QObject>
#include <QString>

class TAction : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)

public:
    explicit TAction(QObject* owner = nullptr);

    const QString& Text() const { return FText; }
    void SetText(const QString& value) { FText = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { FImageIndex = value; }

    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent handler) { FOnExecute = std::move(handler); }
    // Runs the handler with the given sender; false when there is none.
    bool Execute(QObject* sender);

private:
    QString FText;
    bool FEnabled = true;
    bool FVisible = true;
    int FImageIndex = -1;
    TNotifyEvent FOnExecute;
};
