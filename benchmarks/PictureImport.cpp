// Import of 1,000 downloaded pictures of 1200 x 900 with the empty size code: decoded, the medium and
// small thumbnails made and encoded as JPEG, and all three stored in the variants' rows, through the
// data module's picture import, beside the same work done with bare Qt and SQLite calls (QImage
// decoding and scaling, JPEG encoding, one prepared UPDATE a picture). Both make the thumbnails on
// every core and store in the pictures' order; every iteration starts from a fresh copy of one
// company database holding the 1,000 variants. Each figure carries its pictures per second.

#include "benchmarks/support/Ratios.h"
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Transaction.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Fotos = 1000;
constexpr int Referencias = 10; // each with Fotos / Referencias variants
constexpr int Distintas = 25;   // different pictures the 1,000 take turns with
constexpr QSize TamanhoFoto{1200, 900};
constexpr QSize Media{512, 384};
constexpr QSize Pequena{256, 192};

QByteArray JPEG(const QImage& imagem, int qualidade) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG", qualidade);
    return bytes;
}

// A product photo stand-in: a shaded background with a few shapes, so that JPEG has edges to keep.
QByteArray Foto(int numero) {
    QImage imagem(TamanhoFoto, QImage::Format_RGB32);
    QPainter pintor(&imagem);
    QLinearGradient fundo(0, 0, TamanhoFoto.width(), TamanhoFoto.height());
    fundo.setColorAt(0, QColor::fromHsv(numero * 37 % 360, 40, 250));
    fundo.setColorAt(1, QColor::fromHsv(numero * 37 % 360, 120, 140));
    pintor.fillRect(imagem.rect(), fundo);
    pintor.setRenderHint(QPainter::Antialiasing);
    for (int forma = 0; forma < 6; ++forma) {
        pintor.setBrush(QColor::fromHsv((numero * 53 + forma * 60) % 360, 200, 180));
        pintor.drawEllipse(QPointF(150 + forma * 170, 300 + (numero + forma) % 5 * 60), 140, 90);
    }
    pintor.end();
    return JPEG(imagem, 90);
}

QString Referencia(int i) {
    return QString("REF%1").arg(i % Referencias);
}
QString Padronizacao(int i) {
    return QString("%1").arg(i / Referencias, 3, 10, QChar('0'));
}

// A company database with the variants, and the downloaded pictures of each, made once.
struct TBase {
    QTemporaryDir pasta;
    static constexpr const char* Modelo = "modelo.db";
    static constexpr const char* Trabalho = "trabalho.db";
    QList<TdmGlobal::TImagemPadronizacao> imagens;

    TBase() {
        TdmGlobal global({}, pasta.path());
        global.setBanco(Modelo);
        global.sqlConn().Open();
        TConnection& db = global.sqlConn().Connection();
        TTransaction transacao(db);
        for (int r = 0; r < Referencias; ++r)
            db.ExecSQL("INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho, grade, gradepadrao, "
                       "buscargrpadraopedido, travargradepedido) VALUES (:ref, '33', '40', '33/40', 'G1', '', 0, 0)",
                       {{"ref", Referencia(r)}});
        for (int i = 0; i < Fotos; ++i)
            db.ExecSQL("INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel) "
                       "VALUES (:codigo, 1, 'Cor', :ref, :padroniz, 0)",
                       {{"codigo", i + 1}, {"ref", Referencia(i)}, {"padroniz", Padronizacao(i)}});
        transacao.Commit();
        global.sqlConn().Close();
        QList<QByteArray> fotos;
        for (int n = 0; n < Distintas; ++n)
            fotos.append(Foto(n));
        for (int i = 0; i < Fotos; ++i)
            imagens.append({Referencia(i), Padronizacao(i), QString(), fotos[i % Distintas]});
    }

    // A fresh copy of the database, its path.
    QString Copia() const {
        const QString caminho = pasta.filePath(Trabalho);
        QFile::remove(caminho);
        QFile::copy(pasta.filePath(Modelo), caminho);
        return caminho;
    }
};

const TBase& Base() {
    static const TBase base;
    return base;
}

void FotosPorSegundo(benchmark::State& state) {
    state.counters["fotos/s"] = benchmark::Counter(Fotos, benchmark::Counter::kIsIterationInvariantRate);
}

void PictureImport(benchmark::State& state) {
    const TBase& base = Base();
    for (auto _ : state) {
        state.PauseTiming();
        auto global = std::make_unique<TdmGlobal>(TdmGlobalHooks{}, base.pasta.path());
        base.Copia();
        global->setBanco(TBase::Trabalho);
        global->sqlConn().Open();
        state.ResumeTiming();
        global->ImportarPadronizacaoImagens(base.imagens);
    }
    FotosPorSegundo(state);
}

// The thumbnail the plain way: the whole picture decoded, scaled to fit and centred on white.
QImage Encaixar(const QImage& origem, QSize tamanho) {
    QImage destino(tamanho, QImage::Format_RGB32);
    destino.fill(Qt::white);
    const QImage escalada = origem.scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter(&destino).drawImage((tamanho.width() - escalada.width()) / 2,
                                 (tamanho.height() - escalada.height()) / 2, escalada);
    return destino;
}

struct TMiniaturas {
    QByteArray media, pequena;
};

void BareQtReference(benchmark::State& state) {
    const TBase& base = Base();
    for (auto _ : state) {
        state.PauseTiming();
        SQLite::Database db(base.Copia().toStdString(), SQLite::OPEN_READWRITE);
        // The settings the application's connections use.
        db.exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = DELETE; PRAGMA secure_delete = ON; "
                "PRAGMA foreign_keys = ON;");
        state.ResumeTiming();
        const QList<TMiniaturas> miniaturas =
            QtConcurrent::blockingMapped(base.imagens, [](const TdmGlobal::TImagemPadronizacao& imagem) {
                const QImage media = Encaixar(QImage::fromData(imagem.Stream), Media);
                return TMiniaturas{JPEG(media, 80), JPEG(Encaixar(media, Pequena), 80)};
            });
        SQLite::Statement gravar(db, "UPDATE padronizacao SET imagem = ?, thumb_med = ?, thumb = ? "
                                     "WHERE produto = ? AND padroniz = ?");
        for (qsizetype i = 0; i < base.imagens.size(); ++i) {
            const TdmGlobal::TImagemPadronizacao& imagem = base.imagens[i];
            gravar.bind(1, imagem.Stream.constData(), int(imagem.Stream.size()));
            gravar.bind(2, miniaturas[i].media.constData(), int(miniaturas[i].media.size()));
            gravar.bind(3, miniaturas[i].pequena.constData(), int(miniaturas[i].pequena.size()));
            gravar.bind(4, imagem.Prod.toStdString());
            gravar.bind(5, imagem.Pad.toStdString());
            gravar.exec();
            gravar.reset();
        }
    }
    FotosPorSegundo(state);
}

} // namespace

BENCHMARK(PictureImport)->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareQtReference)->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RunWithRatios(argc, argv, {{"PictureImport", "BareQtReference"}});
}
