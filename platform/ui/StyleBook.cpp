#include "platform/ui/StyleBook.h"

#include <QIODevice>
#include <QRegularExpression>
#include <optional>

namespace {

// One object of the container's text form, with the fill it declares.
struct TStyleObject {
    QString StyleName;
    std::optional<TBrushKind> Kind;
    std::optional<QColor> Color;
    QGradientStops Stops;
    int Parent = -1;
    bool HasFill() const { return Kind.has_value() || Color.has_value() || !Stops.isEmpty(); }
};

// "xFF1E90FF", "claDodgerblue", "$FF1E90FF" or a signed whole number; invalid for anything else.
QColor ReadColor(QString text) {
    text = text.trimmed();
    if (text.startsWith('x') || text.startsWith('$')) {
        bool ok = false;
        const quint32 argb = text.mid(1).toUInt(&ok, 16);
        return ok ? QColor::fromRgba(argb) : QColor();
    }
    if (text.startsWith(QLatin1String("cla"), Qt::CaseInsensitive)) {
        const QString name = text.mid(3).toLower();
        if (name == QLatin1String("null"))
            return QColor(Qt::transparent);
        return QColor::isValidColorName(name) ? QColor::fromString(name) : QColor();
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? QColor::fromRgba(quint32(value)) : QColor();
}

std::optional<TBrushKind> ReadKind(const QString& text) {
    const QString kind = text.trimmed().toLower();
    if (kind.endsWith(QLatin1String("solid")))
        return TBrushKind::Solid;
    if (kind.endsWith(QLatin1String("gradient")))
        return TBrushKind::Gradient;
    if (kind.endsWith(QLatin1String("none")))
        return TBrushKind::None;
    return std::nullopt;
}

QString Unquote(QString text) {
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith('\'') && text.endsWith('\''))
        text = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}

// Reads every object of the text form; empty when the text does not open with an object.
QList<TStyleObject> ReadObjects(const QString& text) {
    QList<TStyleObject> objects;
    QList<int> open;
    bool inPoints = false;
    QGradientStop stop{0, QColor()};
    const QStringList lines = text.split(QRegularExpression("\r\n|\n|\r"));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (objects.isEmpty() && !line.startsWith(QLatin1String("object "), Qt::CaseInsensitive))
            return {};
        if (inPoints) {
            TStyleObject& owner = objects[open.last()];
            if (line.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0)
                stop = {0, QColor()};
            else if (line.startsWith(QLatin1String("end"), Qt::CaseInsensitive)) {
                if (stop.second.isValid())
                    owner.Stops.append(stop);
                stop = {0, QColor()};
                inPoints = !line.endsWith('>');
            } else if (const qsizetype eq = line.indexOf('='); eq > 0) {
                const QString name = line.left(eq).trimmed().toLower();
                if (name == QLatin1String("color"))
                    stop.second = ReadColor(line.mid(eq + 1));
                else if (name == QLatin1String("offset"))
                    stop.first = line.mid(eq + 1).trimmed().toDouble();
            }
            continue;
        }
        if (line.startsWith(QLatin1String("object "), Qt::CaseInsensitive) ||
            line.startsWith(QLatin1String("inherited "), Qt::CaseInsensitive)) {
            TStyleObject object;
            object.Parent = open.isEmpty() ? -1 : open.last();
            objects.append(object);
            open.append(int(objects.size() - 1));
            continue;
        }
        if (line.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || open.isEmpty())
            continue;
        TStyleObject& object = objects[open.last()];
        const QString name = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (name == QLatin1String("stylename"))
            object.StyleName = Unquote(value);
        else if (name == QLatin1String("fill.kind"))
            object.Kind = ReadKind(value);
        else if (name == QLatin1String("fill.color"))
            object.Color = ReadColor(value);
        else if (name == QLatin1String("fill.gradient.points"))
            inPoints = value.startsWith('<') && !value.endsWith('>');
    }
    return objects;
}

} // namespace

TStyleBook::TStyleBook(QObject* owner) : QObject(owner) {}

TStyleBook::~TStyleBook() = default;

void TStyleBook::Clear() {
    FStyles.clear();
}

bool TStyleBook::LoadFromStream(QIODevice& stream) {
    Clear();
    const QList<TStyleObject> objects = ReadObjects(QString::fromUtf8(stream.readAll()));
    // A look takes the fill of the named object or, when it declares none, of its first
    // descendant that does (a styled layout usually wraps the rectangle that paints it).
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QString key = objects[i].StyleName.toLower();
        if (key.isEmpty() || FStyles.count(key) > 0)
            continue;
        const TStyleObject* painted = nullptr;
        for (qsizetype j = i; j < objects.size() && !painted; ++j) {
            int up = int(j);
            while (up >= 0 && up != i)
                up = objects[up].Parent;
            if (up == i && objects[j].HasFill())
                painted = &objects[j];
        }
        auto fill = std::make_unique<TBrush>(nullptr, TBrushKind::None, Qt::white);
        if (painted) {
            const bool gradient = painted->Stops.size() >= 2;
            fill->SetKind(painted->Kind.value_or(gradient ? TBrushKind::Gradient : TBrushKind::Solid));
            fill->SetColor(painted->Color.value_or(QColor(Qt::white)));
            if (gradient)
                fill->SetGradient(painted->Stops);
        }
        FStyles.emplace(key, std::move(fill));
    }
    return !objects.isEmpty();
}

const TBrush* TStyleBook::Style(const QString& name) const {
    const auto found = FStyles.find(name.toLower());
    return found == FStyles.end() ? nullptr : found->second.get();
}

TStyledLayer::TStyledLayer(QWidget* parent, const TStyleBook* book) : TRectangle(parent), FBook(book) {
    Fill()->SetKind(TBrushKind::None);
    Stroke()->SetKind(TBrushKind::None);
}

void TStyledLayer::ApplyStyleLookup() {
    const TBrush* look = FBook && !FStyleLookup.isEmpty() ? FBook->Style(FStyleLookup) : nullptr;
    if (look)
        Fill()->Assign(*look);
    else
        Fill()->SetKind(TBrushKind::None);
}
