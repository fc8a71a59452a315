#pragma once
// A check box drawn from two named pictures of an image list, one for each state; a tap
// toggles it unless it is read-only or its OnCheck refuses. User-interface thread only.

#include "platform/ui/Control.h"

#include <QImage>
#include <QPointer>

#include "library/fmx/ImageList.h"

class TQKCheckImage : public TControl {
    Q_OBJECT

public:
    // oldValue, newValue: the state before and after the tap; clearing canCheck refuses it.
    using TCheckEvent = std::function<void(QObject* Sender, bool oldValue, bool newValue, bool& canCheck)>;

    explicit TQKCheckImage(QWidget* parent = nullptr);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    const QString& StateChecked() const { return FStateChecked; }
    void SetStateChecked(const QString& Value);
    const QString& StateUnchecked() const { return FStateUnchecked; }
    void SetStateUnchecked(const QString& Value);
    TQKImageList* ImageList() const { return FImageList; }
    void SetImageList(TQKImageList* Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }
    const TCheckEvent& OnCheck() const { return FOnCheck; }
    void SetOnCheck(TCheckEvent h) { FOnCheck = std::move(h); }

    void Click() override;

protected:
    void Paint(QPainter& Canvas) override;

private:
    void UpdatePicture();

    QString FStateUnchecked;
    QString FStateChecked;
    bool FChecked = false;
    QImage FBuffer;
    TNotifyEvent FOnChange;
    bool FReadOnly = false;
    QPointer<TQKImageList> FImageList;
    TCheckEvent FOnCheck;
};
