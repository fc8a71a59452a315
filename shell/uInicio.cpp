/*
 * Prepares the process before the host window opens: regional formats, Qt's own texts, a proxy
 * passed as an argument, and a handler for errors that escape event handlers. The functions do not
 * call into each other's results except on the proxy path, where parsing comes first and nothing
 * is written unless it succeeds. What they leave behind is process-wide state: the format
 * settings, the installed translator, ProxyConfig and the exception handler. The modules dmGlobal
 * and dmServices may be null here, and their share of the work is then skipped.
 */
#include "shell/uInicio.h"

#include "data/udmGlobal.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/EventGuard.h"
#include "server/uDmServices.h"
#include "shell/LogCategory.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

void ConfiguraRegiaoBR() {
    TFormatSettings settings = TFormatSettings::Brazilian();
    settings.DecimalSeparator = ',';
    settings.ThousandSeparator = '.';
    settings.CurrencyDecimals = 2;
    settings.CurrencyString = "R$";
    settings.DateSeparator = '/';
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongDateFormat = "dd/mm/yyyy";
    settings.TimeSeparator = ':';
    settings.TimeAMString = "AM";
    settings.TimePMString = "PM";
    // In these patterns "nn" stands for minutes, because "mm" is already the month in the date
    // formats.
    settings.ShortTimeFormat = "hh:nn";
    settings.LongTimeFormat = "hh:nn:ss";
    FormatSettings() = settings;
}

bool CarregarTraducoesQt() {
    // One translator for the life of the application: Qt keeps only a pointer to it.
    static QTranslator* traducao = nullptr;
    if (traducao)
        return true;
    auto carregada = std::make_unique<QTranslator>();
    if (!carregada->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Kept only after a successful load, so a later call can try again after a failure. The
    // application object becomes the parent and frees it.
    traducao = carregada.release();
    traducao->setParent(QCoreApplication::instance());
    return QCoreApplication::installTranslator(traducao);
}

std::optional<TArgumentoProxy> LerArgumentoProxy(const QStringList& argumentos) {
    if (argumentos.isEmpty() || argumentos.first().left(6).toLower() != "proxy:")
        return std::nullopt;
    // Split at the first colon: "proxy:srv:8080" gives "srv" and 8080. Without a colon, as in
    // "proxy:srv", ok stays false and the exception below is raised.
    const QString resto = argumentos.first().mid(6);
    const qsizetype doisPontos = resto.indexOf(':');
    TArgumentoProxy proxy;
    proxy.Servidor = resto.left(doisPontos);
    bool ok = false;
    proxy.Porta = doisPontos < 0 ? 0 : resto.mid(doisPontos + 1).toInt(&ok);
    if (!ok || proxy.Porta <= 0 || proxy.Porta > 65535)
        throw Exception(QString("\"%1\" não é uma porta de proxy válida.").arg(resto.mid(doisPontos + 1)));
    return proxy;
}

void AplicarArgumentoProxy(const QStringList& argumentos) {
    std::optional<TArgumentoProxy> proxy;
    try {
        proxy = LerArgumentoProxy(argumentos);
    } catch (const Exception& e) {
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!proxy)
        return;
    ProxyConfig.Active = true;
    ProxyConfig.BasicAuthentication = true;
    ProxyConfig.ProxyPort = proxy->Porta;
    ProxyConfig.ProxyServer = proxy->Servidor;
    // Stored as active too, so that the comparison in TfrmLogin::btnOKClick finds the same flag
    // and keeps this proxy.
    if (dmGlobal) {
        TParams valores;
        valores.Set("servidor", proxy->Servidor);
        valores.Set("porta", proxy->Porta);
        dmGlobal->sqlGerenciador().Connection().ExecSQL(
            "UPDATE config SET proxy_servidor = :servidor, proxy_porta = :porta, proxy_ativo = 1", valores);
    }
    if (dmServices)
        ApplyProxyConfig(dmServices->Request);
}

void InstalarTratamentoErros() {
    Ui::SetExceptionHandler([](const QString& mensagem) {
        MessageBoxSys(mensagem, TMsgDlgType::mtError, mbOK);
        // The message is shown before it is logged, so a failing log cannot hide it.
        if (dmGlobal)
            try {
                dmGlobal->InserirLogErro(QString(), QString(), mensagem);
            } catch (...) {
                // The log is a help, never a second failure on top of the first.
                qCWarning(lcShell) << "Erro não registrado no log:" << CurrentExceptionMessage();
            }
    });
}
