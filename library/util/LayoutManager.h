#pragma once
// Named layout variants of a screen ("Retrato", "Paisagem"): each records, as style-data
// text, the values of chosen properties of listed controls, and applying a variant writes
// those values back, so one screen switches between arrangements without code.
// User-interface thread only.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

// One variant: its name, the controls it covers, the properties it captures and their values.
class TQKLayoutStyleItem final {
public:
    explicit TQKLayoutStyleItem(QObject* container);

    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    // "Novo layout" while the variant has no name.
    QString GetDisplayName() const;
    const QStringList& Controls() const { return FControls; }
    void SetControls(const QStringList& value) { FControls = value; }
    const QStringList& Properties() const { return FProperties; }
    void SetProperties(const QStringList& value) { FProperties = value; }
    // The style data, one line an entry.
    const QStringList& StyleData() const { return FStyleData; }
    void SetStyleData(const QStringList& value) { FStyleData = value; }
    // The style data as the resources store it: every line followed by CR LF.
    QString StyleDataText() const;
    void SetStyleDataText(const QString& text);
    QObject* Container() const { return FContainer; }

    // Writes the captured values into the container's controls; a value that does not
    // convert raises EConvertError and the lines after it are not applied.
    void Load();
    // Captures the current values of the listed controls into the style data.
    void Save();
    // Copies name, controls, properties and style data.
    void Assign(const TQKLayoutStyleItem& source);

private:
    QString FName;
    QStringList FControls;
    QPointer<QObject> FContainer;
    QStringList FStyleData;
    QStringList FProperties;
};

// The variants of one screen, whose container is the screen that owns the manager.
class TQKLayoutStyleList final {
public:
    explicit TQKLayoutStyleList(QObject* owner) : FAOwner(owner) {}

    TQKLayoutStyleItem* Add();
    int Count() const { return int(FItems.size()); }
    TQKLayoutStyleItem* Items(int index) const { return FItems.at(size_t(index)).get(); }
    void SetItems(int index, const TQKLayoutStyleItem& value) { Items(index)->Assign(value); }

private:
    QObject* FAOwner;
    std::vector<std::unique_ptr<TQKLayoutStyleItem>> FItems;
};

class TQKLayoutManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int SelectedLayout READ SelectedLayout WRITE setSelectedLayout)

public:
    // The owner is the screen whose controls the variants arrange.
    explicit TQKLayoutManager(QObject* AOwner);
    ~TQKLayoutManager() override;

    TQKLayoutStyleList* Layouts() const { return FLayouts.get(); }
    int SelectedLayout() const { return FSelectedLayout; }
    // Applies the variant at Value, every time it is assigned; an index outside the list
    // selects nothing (-1) and changes no control.
    void setSelectedLayout(int Value);

private:
    std::unique_ptr<TQKLayoutStyleList> FLayouts;
    int FSelectedLayout = -1;
};
