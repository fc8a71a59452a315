#pragma once
// The progress pop-up of a long task as the server link drives it: description, counter text,
// percentage and bar. The screens' progress dialog shows it; without one registered, the state is kept
// and nothing is drawn. User-interface thread only.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

class TProgressView {
public:
    virtual ~TProgressView() = default;
    virtual void setDescription(const QString& text) = 0;
    virtual void setProgress(const QString& text) = 0;
    virtual void setPercent(const QString& text) = 0;
    virtual double BarMax() const = 0;
    virtual void setBarMax(double value) = 0;
    virtual double BarValue() const = 0;
    virtual void setBarValue(double value) = 0;
    virtual void Close() = 0;
};

// What a long task asks of its pop-up when it opens it.
struct TProgressSetup {
    QString Title = "Aguarde";
    QString Description;
    int Width = 497;
    int Height = 200;
};

// The state alone, for a pop-up that is not drawn.
class TProgressState : public TProgressView {
public:
    void setDescription(const QString& text) override { Description = text; }
    void setProgress(const QString& text) override { Progress = text; }
    void setPercent(const QString& text) override { Percent = text; }
    double BarMax() const override { return Max; }
    void setBarMax(double value) override { Max = value; }
    double BarValue() const override { return Value; }
    void setBarValue(double value) override { Value = value; }
    void Close() override { Open = false; }

    QString Description;
    QString Progress;
    QString Percent = "0%";
    double Max = 100;
    double Value = 0;
    bool Open = true;
};

// Opens the pop-up over a control; the shell registers the screens' progress dialog at start-up.
using TProgressFactory =
    std::function<std::unique_ptr<TProgressView>(QWidget* parent, const TProgressSetup&)>;
void RegisterProgressFactory(TProgressFactory factory);
std::unique_ptr<TProgressView> OpenProgress(QWidget* parent, const TProgressSetup& setup);
