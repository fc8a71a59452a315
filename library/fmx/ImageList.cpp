/*
 * Keeps named pictures in insertion order, found by a linear name search that ignores letter case.
 * AddIcon draws an icon and passes through Add, which replaces the picture of an existing name in
 * place, so positions stay stable until Clear. Add and Clear emit Changed once the list is
 * updated.
 */
#include "library/fmx/ImageList.h"

#include "library/MaterialIcons.h"
#include "platform/sys/Exception.h"

TQKImageList::TQKImageList(QObject* owner) : QObject(owner) {}

void TQKImageList::Add(const QString& name, const QImage& picture) {
    const int index = IndexOf(name);
    if (index >= 0)
        FItems[index].Picture = picture;
    else
        FItems.append({name, picture});
    emit Changed();
}

void TQKImageList::AddIcon(const QString& name, const QString& materialName, const QColor& color, qreal size,
                           qreal ratio) {
    Add(name, MaterialIcons::Pixmap(materialName, color, size, ratio).toImage());
}

QString TQKImageList::Name(int index) const {
    return index >= 0 && index < FItems.size() ? FItems[index].Name : QString();
}

int TQKImageList::IndexOf(const QString& name) const {
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The reference points into the list itself, so a later Add or Clear can leave it dangling; copy
// the QImage to keep it.
const QImage& TQKImageList::SourceImage(const QString& name) const {
    const int index = IndexOf(name);
    if (index < 0)
        throw Exception(QStringLiteral("Imagem \"%1\" não encontrada na lista de imagens.").arg(name));
    return FItems[index].Picture;
}

// Positions run from 0 to Count() - 1.
const QImage& TQKImageList::SourceImage(int index) const {
    if (index < 0 || index >= FItems.size())
        throw Exception(QStringLiteral("Índice de imagem fora da lista (%1).").arg(index));
    return FItems[index].Picture;
}

void TQKImageList::Clear() {
    FItems.clear();
    emit Changed();
}
