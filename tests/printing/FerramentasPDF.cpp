/*
 * Inspects PDFs in two ways. One group runs command line tools through Rodar and parses what they
 * print or the picture they write; the other scans the raw bytes with patterns that expect
 * carriage returns as line ends. TextosPDF builds on ConteudosPDF and turns the streams into
 * positioned texts, which Achar, ValorDe and ValorNaLinha then search. A tool that fails to start
 * or runs out of time yields empty output, not an error, so callers see empty texts and lists.
 */
#include "tests/printing/FerramentasPDF.h"

#include "tests/support/Shots.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

TSaidaProcesso Rodar(const QString& programa, const QStringList& argumentos) {
    QProcess processo;
    processo.start(programa, argumentos);
    TSaidaProcesso saida;
    // A program that is missing or too slow returns the untouched result, with Codigo at -1 and no
    // output. On a timeout the destructor of QProcess kills the program.
    if (!processo.waitForStarted(60000) || !processo.waitForFinished(120000))
        return saida;
    // exitCode() means something only after a normal exit, so a crash is reported as -1 too.
    saida.Codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    saida.Saida = processo.readAllStandardOutput();
    saida.Erros = processo.readAllStandardError();
    return saida;
}

QString TextoPDF(const QString& arquivo, int pagina) {
    QStringList args{"-layout", "-enc", "UTF-8"};
    // Equal first and last pages select a single page; 0 or less sends no range and so reads the
    // whole file.
    if (pagina > 0)
        args << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
    // The dash makes pdftotext write to standard output, where Rodar collects the text.
    args << arquivo << "-";
    return QString::fromUtf8(Rodar("pdftotext", args).Saida);
}

QStringList FontesPDF(const QString& arquivo) {
    QStringList fontes;
    const QStringList linhas = QString::fromUtf8(Rodar("pdffonts", {arquivo}).Saida).split('\n');
    // pdffonts prints a heading and a line of dashes first, so the fonts start at the third line.
    // The name is the first column.
    for (qsizetype i = 2; i < linhas.size(); ++i)
        if (!linhas[i].trimmed().isEmpty())
            fontes << linhas[i].section(' ', 0, 0, QString::SectionSkipEmpty);
    return fontes;
}

QString InfoPDF(const QString& arquivo, const QString& campo) {
    const QStringList linhas = QString::fromUtf8(Rodar("pdfinfo", {arquivo}).Saida).split('\n');
    for (const QString& linha : linhas)
        if (linha.startsWith(campo + ':'))
            return linha.mid(campo.size() + 1).trimmed();
    return {};
}

QImage PaginaPDF(const QString& arquivo, int pagina, int dpi, const QString& nome) {
    const QString base = TestHome() + QStringLiteral("pagina-%1-%2").arg(pagina).arg(dpi);
    // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly base
    // plus .png. If none can be loaded, a null image is returned and no shot is kept.
    Rodar("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(pagina), "-l",
                       QString::number(pagina), "-singlefile", arquivo, base});
    QImage imagem(base + ".png");
    if (!nome.isEmpty() && !imagem.isNull())
        KeepShot(imagem, nome + ".png");
    return imagem;
}

QMap<int, qint64> ObjetosPDF(const QByteArray& pdf) {
    QMap<int, qint64> objetos;
    static const QRegularExpression cabecalho(QStringLiteral("(?:^|\\r)(\\d+) 0 obj"));
    // Latin-1 maps each byte to one character, so positions in the text are byte offsets in the
    // file, even across binary data.
    const QString texto = QString::fromLatin1(pdf);
    for (auto it = cabecalho.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        // The offset is that of the number itself, not of the carriage return before it. If a
        // number occurs twice, the later object replaces the earlier one.
        objetos.insert(m.captured(1).toInt(), m.capturedStart(1));
    }
    return objetos;
}

QList<qint64> EntradasXref(const QByteArray& pdf) {
    QList<qint64> entradas;
    // The search runs from the end and so finds the last table. The carriage return before the
    // word keeps startxref from matching.
    const qsizetype xref = pdf.lastIndexOf("\rxref\r");
    if (xref < 0)
        return entradas;
    const QList<QByteArray> linhas = pdf.mid(xref + 1).split('\r');
    // Only in-use entries of generation 0 end this way; free ones carry an f, and the table's
    // other lines are passed over. The first ten characters are the offset: 0000000015 gives 15.
    for (const QByteArray& linha : linhas)
        if (linha.endsWith(" 00000 n "))
            entradas << linha.left(10).toLongLong();
    return entradas;
}

QList<QByteArray> ConteudosPDF(const QByteArray& pdf) {
    QList<QByteArray> conteudos;
    static const QRegularExpression comprimento(QStringLiteral("\\r<< /Length (\\d+)>>\\rstream\\r\\n"));
    const QString texto = QString::fromLatin1(pdf);
    for (auto it = comprimento.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        // The stream begins right after the match and is cut by its declared length, so bytes
        // inside it that look like an end mark do no harm.
        conteudos << pdf.mid(m.capturedEnd(), m.captured(1).toLongLong());
    }
    return conteudos;
}

QByteArray LerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

TPastaSomenteLeitura::TPastaSomenteLeitura(const QString& pasta) : FPasta(pasta), FRoot(geteuid() == 0) {
    // chattr's immutable flag binds root as well. It must be cleared by the destructor, or the
    // folder could not be deleted later.
    if (FRoot)
        FOk = Rodar("chattr", {"+i", FPasta}).Codigo == 0;
    else
        FOk = QFile::setPermissions(FPasta, QFile::ReadOwner | QFile::ExeOwner);
}

TPastaSomenteLeitura::~TPastaSomenteLeitura() {
    if (FRoot)
        Rodar("chattr", {"-i", FPasta});
    else
        QFile::setPermissions(FPasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<TTextoPDF> TextosPDF(const QByteArray& pdf, double alturaPagina) {
    QList<TTextoPDF> textos;
    // Inside the parentheses a backslash takes the next character with it, so an escaped closing
    // parenthesis does not end the text.
    static const QRegularExpression texto(
        QStringLiteral("BT /F(\\d+) (\\d+) Tf (\\S+) (\\S+) Td \\(((?:\\\\.|[^\\\\)])*)\\)  Tj ET"));
    int pagina = 0;
    for (const QByteArray& conteudo : ConteudosPDF(pdf)) {
        // The page number is the stream's place in the file, so a stream without texts still
        // counts as a page.
        ++pagina;
        const QString s = QString::fromUtf8(conteudo);
        for (auto it = texto.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            TTextoPDF t;
            t.Pagina = pagina;
            t.Fonte = m.captured(1).toInt();
            t.Tamanho = m.captured(2).toInt();
            // PDF measures the baseline from the bottom of the page. With a height of 842, a
            // baseline at 800 and size 10, Y is 842 - 800 - 10 = 32.
            t.Y = alturaPagina - m.captured(4).toDouble() - t.Tamanho;
            QString bruto = m.captured(5);
            bruto.replace("\\(", "(").replace("\\)", ")").replace("\\\\", "\\");
            // The leading blanks must be counted before trimmed() drops them: three blanks before
            // the text give column 3.
            while (t.Coluna < bruto.size() && bruto[t.Coluna] == ' ')
                ++t.Coluna;
            t.Texto = bruto.trimmed();
            textos << t;
        }
    }
    return textos;
}

QList<TTextoPDF> Achar(const QList<TTextoPDF>& textos, const QString& texto) {
    QList<TTextoPDF> achados;
    for (const TTextoPDF& t : textos)
        if (t.Texto == texto)
            achados << t;
    return achados;
}

QString ValorDe(const QList<TTextoPDF>& textos, const QString& rotulo) {
    const QList<TTextoPDF> rotulos = Achar(textos, rotulo);
    // A visible marker instead of an empty string makes a failed comparison name the label that
    // was not found.
    if (rotulos.isEmpty())
        return QStringLiteral("<sem %1>").arg(rotulo);
    return ValorNaLinha(textos, rotulos.first());
}

QString ValorNaLinha(const QList<TTextoPDF>& textos, const TTextoPDF& r) {
    const TTextoPDF* valor = nullptr;
    // Rightmost means the highest Coluna, and the first text wins a tie. The label takes part too,
    // so alone on its line it comes back as its own value. The tolerance absorbs rounding in the
    // computed Y.
    for (const TTextoPDF& t : textos)
        if (t.Pagina == r.Pagina && qAbs(t.Y - r.Y) < 0.01 && (!valor || t.Coluna > valor->Coluna))
            valor = &t;
    return valor ? valor->Texto : QString();
}
