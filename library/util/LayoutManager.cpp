/*
 * Captures chosen property values of a screen's controls as text and writes them back later. Save
 * finds each listed control, has CollectLines walk its properties and wraps the lines in a
 * bracketed block; Load cuts the text with ReadBlocks and hands each line to ApplyLine, so writer
 * and reader must agree on the same form. The manager gives its variants its own owner as
 * container and runs Load when one is selected.
 */
#include "library/util/LayoutManager.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/PropertyText.h"

#include <QWidget>

namespace {

const QString LineBreak = QStringLiteral("\r\n");
// Sub-objects are followed this deep at the most (a position, a brush), never round a cycle.
constexpr int MaxPathDepth = 4;

// Lines is the raw text between the head and the closing bracket, its lines still parted by CR LF.
struct TStyleBlock {
    QString Name;
    QString Lines;
};

// Cuts the style data into its blocks: "[" name CR LF, property lines, "]" CR LF, CR LF.
QList<TStyleBlock> ReadBlocks(QString text) {
    QList<TStyleBlock> blocks;
    // Each pass removes what it has read from the front, so the loop ends when no opening bracket
    // is left.
    for (qsizetype open = text.indexOf('['); open >= 0; open = text.indexOf('[')) {
        qsizetype lineEnd = text.indexOf(LineBreak, open);
        if (lineEnd < 0)
            lineEnd = text.size();
        const QString head = text.mid(open + 1, lineEnd - open - 1);
        text.remove(0, std::min(lineEnd + LineBreak.size(), text.size()));
        // A control without captured properties is written "[name]" on one line.
        if (const qsizetype close = head.indexOf(']'); close >= 0) {
            blocks.append({head.left(close), {}});
            continue;
        }
        qsizetype close = text.indexOf(']');
        if (close < 0)
            close = text.size();
        blocks.append({head, text.left(close)});
        // Drops the bracket and the CR after it; the search for the next opening bracket skips the
        // leftover breaks.
        text.remove(0, std::min(close + 2, text.size()));
    }
    return blocks;
}

// Follows a path one step per call: "Position->X:Single = 10" finds Position, then the call for
// "X:Single = 10" sets X from "10". The type name between colon and equals sign is not read.
// Unknown properties are ignored.
void ApplyLine(QObject* object, const QString& line, int depth = 0) {
    const qsizetype colon = line.indexOf(':');
    const qsizetype arrow = line.indexOf(QLatin1String("->"));
    // A path names a property of a sub-object; an arrow inside a value is only text.
    if (arrow >= 0 && (colon < 0 || arrow < colon)) {
        const QMetaProperty property = Ui::FindPublishedProperty(object, line.left(arrow).trimmed());
        if (!property.isValid() || depth >= MaxPathDepth)
            return;
        if (QObject* part = Ui::PropertyObject(object, property))
            ApplyLine(part, line.mid(arrow + 2), depth + 1);
        return;
    }
    const qsizetype equals = line.indexOf('=');
    if (colon < 0 || equals < 0)
        return;
    const QMetaProperty property = Ui::FindPublishedProperty(object, line.left(colon).trimmed());
    if (property.isValid())
        Ui::SetPropertyText(object, property, line.mid(equals + 1).trimmed());
}

// Lines come in the order the properties are published, not in the order of wanted, whose entries
// must already be lower case. Sub-objects are walked even when their own path is not wanted, since
// a wanted path such as position->x lies below them.
void CollectLines(const QObject* object, const QString& prefix, const QStringList& wanted, QStringList& lines,
                  int depth = 0) {
    for (const QMetaProperty& property : Ui::PublishedProperties(object)) {
        const QString path = prefix + QLatin1String(property.name());
        if (wanted.contains(path.toLower()))
            lines.append(path + ':' + Ui::PropertyTypeName(property) + " = " +
                         Ui::PropertyText(object, property));
        if (QObject* part = Ui::PropertyObject(object, property); part && depth < MaxPathDepth)
            CollectLines(part, path + "->", wanted, lines, depth + 1);
    }
}

} // namespace

TQKLayoutStyleItem::TQKLayoutStyleItem(QObject* container)
    : FContainer(container), FProperties{"Position->X", "Position->Y", "Visible", "Anchors",
                                         "Align",       "Width",       "Height"} {}

QString TQKLayoutStyleItem::GetDisplayName() const {
    return FName.isEmpty() ? QStringLiteral("Novo layout") : FName;
}

QString TQKLayoutStyleItem::StyleDataText() const {
    QString text;
    for (const QString& line : FStyleData)
        text += line + LineBreak;
    return text;
}

// CR LF becomes LF before lone CRs do, or each pair would count as two breaks. Just one trailing
// break is dropped, so the blank line that ends a block survives the round trip.
void TQKLayoutStyleItem::SetStyleDataText(const QString& text) {
    QString normal = text;
    normal.replace(LineBreak, "\n").replace('\r', '\n');
    if (normal.endsWith('\n'))
        normal.chop(1);
    FStyleData = normal.isEmpty() ? QStringList() : normal.split('\n');
}

void TQKLayoutStyleItem::Load() {
    if (!FContainer)
        return;
    // Each block names the control it was captured from (the same name as its Controls line).
    for (const TStyleBlock& block : ReadBlocks(StyleDataText())) {
        QObject* component = Ui::FindComponent(FContainer, block.Name);
        if (!component)
            continue;
        for (const QString& line : block.Lines.split(LineBreak, Qt::SkipEmptyParts))
            ApplyLine(component, line);
        if (component->isWidgetType())
            static_cast<QWidget*>(component)->update();
    }
}

void TQKLayoutStyleItem::Save() {
    if (!FContainer) {
        Ui::ReportException(QStringLiteral("Container não encontrado"));
        return;
    }
    // CollectLines looks paths up in lower case. The change stays in the item: Properties returns
    // lower-case names after a save.
    for (QString& property : FProperties)
        property = property.toLower();
    QString text;
    for (const QString& name : FControls) {
        // A name the screen does not hold is left out rather than written as an empty block.
        const QObject* component = Ui::FindComponent(FContainer, name);
        if (!component)
            continue;
        QStringList lines;
        CollectLines(component, {}, FProperties, lines);
        QString block = '[' + component->objectName() + LineBreak;
        for (const QString& line : lines)
            block += line + LineBreak;
        // Puts the closing bracket right behind the last value. With no lines it is the break
        // after the name that goes, which gives the "[name]" form.
        block.chop(LineBreak.size());
        text += block + ']' + LineBreak + LineBreak;
    }
    SetStyleDataText(text);
}

// The container is not copied: the values will be applied to this item's own screen.
void TQKLayoutStyleItem::Assign(const TQKLayoutStyleItem& source) {
    FName = source.FName;
    FControls = source.FControls;
    FProperties = source.FProperties;
    FStyleData = source.FStyleData;
}

TQKLayoutStyleItem* TQKLayoutStyleList::Add() {
    FItems.push_back(std::make_unique<TQKLayoutStyleItem>(FAOwner));
    return FItems.back().get();
}

TQKLayoutManager::TQKLayoutManager(QObject* AOwner)
    : QObject(AOwner), FLayouts(std::make_unique<TQKLayoutStyleList>(AOwner)) {}

TQKLayoutManager::~TQKLayoutManager() = default;

void TQKLayoutManager::setSelectedLayout(int Value) {
    if (FLayouts->Count() == 0 || Value < 0 || Value >= FLayouts->Count()) {
        FSelectedLayout = -1;
        return;
    }
    // Stored before loading, so the index already names the new variant if Load raises.
    FSelectedLayout = Value;
    FLayouts->Items(Value)->Load();
}
