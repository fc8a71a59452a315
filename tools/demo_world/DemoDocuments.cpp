/*
 * Turns the demo world into the JSON texts the services answer with: log-in, company list and
 * update document. Each function fills a JSON tree and returns it as UTF-8 bytes. The company list
 * also draws a logo and a backdrop per company and embeds them as hexadecimal text, while the
 * update document takes its arrays from the company's tables.
 */
#include "tools/demo_world/DemoDocuments.h"

#include "library/fmx/JSON.h"
#include "tools/demo_world/DemoPictures.h"

#include <QBuffer>
#include <QPainter>

namespace {

// Encodes the image in memory and writes each byte as two upper-case hexadecimal digits, so the
// text is twice the size of the encoded picture.
QByteArray PictureHex(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toHex().toUpper();
}

// The canvas starts transparent and the rounded plate stays 4 units inside it, so the corners show
// whatever lies behind the logo. This needs a format with alpha, which is why the list sends it as
// PNG.
QImage Logo(const TDemoCompany& empresa) {
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(empresa.Cor));
    painter.drawRoundedRect(QRectF(4, 4, 232, 112), 18, 18);
    DrawDemoText(painter, empresa.Marca, QRectF(10, 10, 220, 100), 30, Qt::white, Qt::AlignCenter);
    return image;
}

// The main window's backdrop at the size it shows: a pattern in the company's colours under its name as a
// wordmark, as a real company would send its own artwork.
QImage Background(const TDemoCompany& empresa) {
    const QColor cor(empresa.Cor);
    QImage image(1280, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 1280, 800);
    gradient.setColorAt(0, cor.lighter(185));
    gradient.setColorAt(1, cor.lighter(150));
    painter.fillRect(image.rect(), gradient);
    QColor faixa = cor.lighter(120);
    faixa.setAlpha(28);
    painter.setPen(QPen(faixa, 22));
    // Each stripe rises 800 units to the right over the full height. Starting at -800 lets the
    // first one end at the top left corner, so the left side is striped too.
    for (int x = -800; x < 1280; x += 64)
        painter.drawLine(QPointF(x, 800), QPointF(x + 800, 0));
    QColor marca = cor.darker(110);
    marca.setAlpha(90);
    // Centred in the middle 600 units: the window shows the picture's centre at its own size, so
    // standing it keeps the middle 800 of the 1280, with the menu column over the right edge.
    DrawDemoText(painter, empresa.Marca.toUpper(), QRectF(340, 500, 600, 160), 110, marca,
                 Qt::AlignHCenter | Qt::AlignVCenter);
    DrawDemoText(painter, empresa.Nome, QRectF(340, 650, 600, 60), 30, marca, Qt::AlignHCenter | Qt::AlignVCenter);
    return image;
}

} // namespace

// Shared by the update document and the built database, so both write a moment the same way. Parts
// are padded: seven in the morning gives "07:00:00".
QString DemoDateText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QByteArray DemoLoginAnswer(const TDemoAccount* conta, const QString& versaoLista) {
    TJSONObject answer;
    // A null account is a refused log-in: only the empty token and the message are sent, without
    // the account fields.
    if (conta == nullptr) {
        answer.put("TOKEN", "").put("MENSAGEM", QStringLiteral("CNPJ ou senha inválidos."));
        return answer.toString().toUtf8();
    }
    answer.put("TOKEN", conta->Token)
        .put("UPDATE_RE", versaoLista)
        .put("CNPJ_RE", conta->CNPJ)
        .put("COD_RE", QString::number(conta->Codigo))
        .put("NOME_RE", conta->Nome)
        .put("DATABASE", std::make_unique<TJSONArray>());
    return answer.toString().toUtf8();
}

// Each company is listed with the account's one representative code, prefixed by the company's own
// letters in siglaRepresFabrica. Both pictures are drawn anew on every call.
QByteArray DemoCompanyList(const TDemoWorld& world, const TDemoAccount& conta,
                           const std::function<QString(const TDemoCompany&)>& gateway) {
    auto fabricas = std::make_unique<TJSONArray>();
    for (const TDemoCompany& empresa : world.Empresas()) {
        auto fabrica = std::make_unique<TJSONObject>();
        fabrica->put("codigo", empresa.Codigo)
            .put("fabrica", empresa.Nome)
            .put("codRepresFabrica", conta.CodigoFabrica)
            .put("siglaRepresFabrica", empresa.Sigla + conta.CodigoFabrica)
            .put("webservice", gateway(empresa))
            .put("webserviceLocal", "")
            .put("tipo", conta.Tipo)
            .put("cnpj", empresa.CNPJ)
            .put("cor", empresa.Cor)
            .put("cor_icone", "#ffffff")
            .put("cor_texto", "#ffffff")
            .put("cor_menu", QColor(empresa.Cor).darker(130).name())
            .put("sarvelinko", "2")
            .put("download", empresa.Download)
            .put("logo", QString::fromLatin1(PictureHex(Logo(empresa), "PNG")))
            .put("background", QString::fromLatin1(PictureHex(Background(empresa), "JPEG")))
            .put("bloqueio_dispositivo", false)
            .put("message", "");
        fabricas->put(std::move(fabrica));
    }
    TJSONObject answer;
    answer.put("fabricas", std::move(fabricas));
    return answer.toString().toUtf8();
}

QByteArray DemoUpdateDocument(const TDemoWorld& world, const TDemoCompany& empresa, const TDemoCRC& crc,
                              bool completo) {
    TJSONObject document;
    int total = 0;
    // Decides whether a table's records are sent, for the total and for the arrays alike, so the
    // announced total matches the records in the document.
    const auto inteiro = [completo](const TDemoTable& table) { return completo || !table.Datada; };
    for (const TDemoTable& table : empresa.Tabelas)
        total += inteiro(table) ? int(table.Records.size()) : 0;
    // Stays zero in a partial document. In a full one it is the number of records in the four
    // tables named here.
    int imagens = 0;
    if (completo)
        for (const char* key : {"padronizacoes", "detalhes", "detalhes360", "marketing/imagens"})
            imagens += int(empresa.Tabela(key).Records.size());
    document.put("total", total)
        .put("imagens", imagens)
        .put("datasincronia", DemoDateText(world.DataSincronia()));
    auto marketing = std::make_unique<TJSONObject>();
    for (const TDemoTable& table : empresa.Tabelas) {
        auto array = inteiro(table) ? RecordsToJSON(table.Records, crc) : std::make_unique<TJSONArray>();
        // The prefix is 10 characters long, so "marketing/imagens" becomes "imagens" inside the
        // nested marketing object.
        if (table.Key.startsWith("marketing/"))
            marketing->put(table.Key.mid(10), std::move(array));
        else
            document.put(table.Key, std::move(array));
        // The nested object is handed over here and the pointer is empty afterwards, so
        // "marketing/videos" must come after every other marketing table.
        if (table.Key == "marketing/videos")
            document.put("marketing", std::move(marketing));
    }
    document.put("detalhe_informacao_removidos", "");
    return document.toString().toUtf8();
}
