#pragma once
// The numbered schema updates of one local database: each item is a titled piece of SQL whose
// number is its 1-based place in the list, the key under which a database records it as applied.
// Built once (on the user-interface thread at start-up), then only read, from any thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

enum class TQKUpdateTipo { upGlobal, upCatalogo, upVKT, upCobranca, upPagamento };

class TQKUpdateCollection;

// One update: its number, title, release version, SQL, switch and kind.
class TQKUpdateItem final {
public:
    Q_DISABLE_COPY_MOVE(TQKUpdateItem)

    int ID() const { return FID; }
    const QString& Titulo() const { return FTitulo; }
    void setTitulo(const QString& value) { FTitulo = value; }
    const QString& Versao() const { return FVersao; }
    void setVersao(const QString& value) { FVersao = value; }
    // The SQL lines, run as one command.
    const QStringList& SQL() const { return FSQL; }
    void setSQL(const QStringList& lines) { FSQL = lines; }
    QString SQLText() const { return FSQL.join('\n'); }
    void setSQLText(const QString& text);
    bool Enabled() const { return FEnabled; }
    void setEnabled(bool value) { FEnabled = value; }
    TQKUpdateTipo Tipo() const { return FTipo; }
    void setTipo(TQKUpdateTipo value) { FTipo = value; }

    // The title, or "Nova Atualização" while it is empty.
    QString GetDisplayName() const;
    // Copies everything but the number.
    void Assign(const TQKUpdateItem& source);

private:
    friend class TQKUpdateCollection;
    explicit TQKUpdateItem(int id) : FID(id) {}

    QString FVersao;
    int FID = 0;
    QStringList FSQL;
    QString FTitulo;
    bool FEnabled = false;
    TQKUpdateTipo FTipo = TQKUpdateTipo::upGlobal;
};

// The items of a list in order; it owns them.
class TQKUpdateCollection final {
public:
    TQKUpdateCollection() = default;
    Q_DISABLE_COPY_MOVE(TQKUpdateCollection)

    int Count() const { return int(FItems.size()); }
    TQKUpdateItem& Items(int index) const { return *FItems.at(index); }
    TQKUpdateItem& operator[](int index) const { return Items(index); }
    void SetItem(int index, const TQKUpdateItem& value) { Items(index).Assign(value); }

    // A new item, disabled, of kind upGlobal, numbered one above the highest number in the list.
    TQKUpdateItem& Add();
    // A new enabled item with its title, release version and SQL text, as a list is written.
    TQKUpdateItem& Add(const QString& titulo, const QString& versao, const QString& sql);

private:
    std::vector<std::unique_ptr<TQKUpdateItem>> FItems;
};

// The component that carries one list, freed with its owner.
class TQKUpdateList final : public QObject {
    Q_OBJECT
public:
    explicit TQKUpdateList(QObject* owner = nullptr) : QObject(owner) {}

    TQKUpdateCollection& List() { return FList; }
    const TQKUpdateCollection& List() const { return FList; }

private:
    TQKUpdateCollection FList;
};
