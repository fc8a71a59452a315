/*
 * Moves content items between memory, streams and files, and packs a whole collection into one
 * binary module file. ExportFile and CreateModule mirror each other: magic, format version,
 * FVersion, FModule, item count, then name, path and data for each item. A change to one needs the
 * same change in the other. Failures to open, write or recognise a file are raised as Exception.
 */
#include "library/util/DataContent.h"

#include "platform/sys/Exception.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <functional>

namespace {

constexpr quint32 FileMagic = 0x53564443; // "SVDC"
constexpr quint8 FileVersion = 1;
// Fixes the encoding of strings and byte arrays, so files stay readable when the program is built
// with a later Qt.
constexpr QDataStream::Version DataStreamVersion = QDataStream::Qt_6_0;

QString Shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so an exception
// from the callback leaves an existing file as it was. commit also fails after an earlier write
// error, which covers ExportFile, where the stream status is not tested.
void WriteFile(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(
            QString("Não foi possível criar o arquivo %1: %2").arg(Shown(fileName), file.errorString()));
    write(file);
    if (!file.commit())
        throw Exception(
            QString("Não foi possível gravar o arquivo %1: %2").arg(Shown(fileName), file.errorString()));
}

void OpenForReading(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QString("Não foi possível abrir o arquivo %1: %2")
                            .arg(Shown(file.fileName()), file.errorString()));
}

} // namespace

void TQKContentItem::LoadFromStream(QIODevice& stream) {
    FData = stream.readAll();
}

void TQKContentItem::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    OpenForReading(file);
    LoadFromStream(file);
}

void TQKContentItem::SaveToStream(QIODevice& stream) const {
    // Empty content writes nothing and succeeds; a partial write counts as a failure.
    if (!FData.isEmpty() && stream.write(FData) != FData.size())
        throw Exception(
            QString("Não foi possível gravar o conteúdo %1: %2").arg(FName, stream.errorString()));
}

void TQKContentItem::SaveToFile(const QString& fileName) const {
    WriteFile(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

// Each item has its own allocation, so the returned reference stays valid while the collection
// grows.
TQKContentItem& TQKContentCollection::Add() {
    return *FItems.emplace_back(std::make_unique<TQKContentItem>());
}

TQKContentItem& TQKContentCollection::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw Exception(QString("Índice de conteúdo fora dos limites (%1).").arg(index));
    return *FItems[size_t(index)];
}

void TQKContentCollection::SetItem(int index, const TQKContentItem& value) {
    GetItem(index) = value;
}

int TQKContentCollection::IndexOf(const QString& fileName) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->Path() + FItems[size_t(i)]->Name() == fileName)
            return i;
    return -1;
}

void TQKDataContent::ExportFile(const QString& fileName) const {
    WriteFile(fileName, [this](QIODevice& file) {
        QDataStream out(&file);
        out.setVersion(DataStreamVersion);
        // The cast fixes the count at four bytes, the width CreateModule reads.
        out << FileMagic << FileVersion << FVersion << FModule << quint32(FContent.Count());
        for (int i = 0; i < FContent.Count(); ++i) {
            const TQKContentItem& item = FContent.GetItem(i);
            out << item.Name() << item.Path() << item.Data();
        }
    });
}

std::unique_ptr<TQKDataContent> TQKDataContent::CreateModule(const QString& fileName) {
    QFile file(fileName);
    OpenForReading(file);
    QDataStream in(&file);
    in.setVersion(DataStreamVersion);
    quint32 magic = 0, count = 0;
    quint8 version = 0;
    auto module = std::make_unique<TQKDataContent>();
    in >> magic >> version;
    const bool known = magic == FileMagic && version == FileVersion;
    if (known) {
        in >> module->FVersion >> module->FModule >> count;
        // Stops at the first failed read, so a damaged count cannot keep the loop adding empty
        // items.
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QString name, path;
            QByteArray data;
            in >> name >> path >> data;
            TQKContentItem& item = module->FContent.Add();
            item.SetName(name);
            item.SetPath(path);
            item.SetData(data);
        }
    }
    // Bytes left after the last item also make the file invalid. The half-filled module is freed
    // when the exception leaves.
    if (!known || in.status() != QDataStream::Ok || !file.atEnd())
        throw Exception(QString("O arquivo %1 não é um módulo de conteúdo válido.").arg(Shown(fileName)));
    return module;
}
