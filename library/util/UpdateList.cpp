/*
 * Fills in and numbers the entries of an update list: the longer Add builds on the plain one,
 * which assigns the number, then sets the texts and switches the item on.
 */
#include "library/util/UpdateList.h"

#include <QRegularExpression>
#include <algorithm>

// An empty text gives one empty line, not an empty list.
void TQKUpdateItem::setSQLText(const QString& text) {
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    FSQL = text.split(lineBreak);
    if (text.endsWith('\n') || text.endsWith('\r'))
        FSQL.removeLast();
}

QString TQKUpdateItem::GetDisplayName() const {
    return FTitulo.isEmpty() ? QString::fromUtf8("Nova Atualização") : FTitulo;
}

void TQKUpdateItem::Assign(const TQKUpdateItem& source) {
    FVersao = source.FVersao;
    FSQL = source.FSQL;
    FTitulo = source.FTitulo;
    FEnabled = source.FEnabled;
    FTipo = source.FTipo;
}

// Items are only ever appended, so the numbers run 1, 2, 3 and a fourth item gets 4.
TQKUpdateItem& TQKUpdateCollection::Add() {
    int highest = 0;
    for (const auto& item : FItems)
        highest = std::max(highest, item->ID());
    FItems.push_back(std::unique_ptr<TQKUpdateItem>(new TQKUpdateItem(highest + 1)));
    return *FItems.back();
}

TQKUpdateItem& TQKUpdateCollection::Add(const QString& titulo, const QString& versao, const QString& sql) {
    TQKUpdateItem& item = Add();
    item.setTitulo(titulo);
    item.setVersao(versao);
    item.setSQLText(sql);
    item.setEnabled(true);
    return item;
}
