// Log-in, company selection and the person of TdmGlobal in the selected company.

#include "data/udmGlobal.h"

#include "data/uBancoInfo.h"
#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/uPedidoItem.h"
#include "data/uSenhaProtegida.h"
#include "data/uServicosLogin.h"
#include "data/uVerificadorSenha.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <cctype>

namespace {

// These are the types SelecionarFabrica lets through, and PreencherRepres has a branch for each of
// them. A letter added here without a branch there would be accepted at selection and then end in
// that method's exception, with the company already selected.
const QStringList TiposUsuario = {"R", "F", "P", "G"};

// The main window's colours for a company that brings none of its own.
constexpr quint32 DefaultTextColor = 0xFF5F6062;
constexpr quint32 DefaultCalloutColor = 0xFF7B9959;
constexpr quint32 DefaultMenuColor = 0xFFF9F9F9;

// Copies only the columns that representante and preposto have in common. The code and FTipo are
// left to the caller, because they depend on the role the person plays in the session.
void PreencherRepresentante(TRepres& repres, const TQuery& q) {
    repres.FNome = q.FieldByName("nome").AsString();
    repres.FCNPJ = q.FieldByName("cnpj").AsString();
    repres.FComissFat = q.FieldByName("comissfat").AsFloat();
    repres.FComissRec = q.FieldByName("comissrec").AsFloat();
}

} // namespace

// The name becomes part of a file path through DBPath, so it has to stay a single path component.
// "loja.db" passes, while an empty name, "..", or "pasta/loja.db" is refused.
bool NomeBancoValido(const QString& nome) {
    return !nome.isEmpty() && !nome.contains('/') && !nome.contains('\\') && nome != "." && nome != ".." &&
           !nome.contains(QChar(0));
}

// Reads "#RRGGBB" or, where aceitaAlfa permits it, "#AARRGGBB", and gives padrao for everything
// else, the empty text included. A colour without alpha becomes opaque: "#7B9959" gives
// 0xFF7B9959. "#807B9959" gives 0x807B9959 with aceitaAlfa and padrao without it.
quint32 CorFabrica(const QString& texto, quint32 padrao, bool aceitaAlfa) {
    if (!texto.startsWith('#') || !(texto.size() == 7 || (aceitaAlfa && texto.size() == 9)))
        return padrao;
    bool ok = false;
    const quint32 valor = texto.mid(1).toUInt(&ok, 16);
    // toUInt in base 16 also takes a "0x" prefix or a sign, so its success alone does not prove
    // six or eight digits. "#0x12AB" has the right length and converts, but the "x" makes this
    // loop reject it.
    for (const QChar c : texto.mid(1))
        if (!isxdigit(c.toLatin1()))
            ok = false;
    if (!ok)
        return padrao;
    return texto.size() == 7 ? 0xFF000000u | valor : valor;
}

// Gives callers a reference they need not test: as long as FServicos has not been set, the call
// ends in an exception instead of a null dereference.
TServicosLogin& TdmGlobal::Servicos() const {
    if (FServicos == nullptr)
        throw Exception("Os serviços de comunicação ainda não foram iniciados.");
    return *FServicos;
}

TConfig& TdmGlobal::Config() const {
    return ModuloSincronia(FModuloSincronia).FConfig;
}

// Asks the service first and then looks the person up in the manager database. The answer is
// either one of four error codes, returned as it is, or a version text, possibly empty. An empty
// answer leaves the decision to the local row; a version must also equal the row's vupdate,
// otherwise the result is loginUpdate. Only loginValido leaves sqlFabricas open for this user,
// which SelecionarFabrica depends on.
int TdmGlobal::Login(const QString& usuario, const QString& senha) {
    // Cleared before the service is asked, so that a login refused with one of the codes below
    // does not leave the previous user's name in place.
    FUsuario.clear();
    const QString resposta = Servicos().CheckLogin(usuario, senha);
    for (const int codigo : {loginInvalido, loginProxyInvalido, loginProxyAutenticacao, loginDownloadDB})
        if (resposta == QString::number(codigo))
            return codigo;

    FUsuario = usuario;
    FSenha = senha;
    FGerenciador->Close();
    TConnection& gerenciador = FGerenciador->Connection();
    // The row is found by tax number and its verifier; a stored bare digest is replaced at once.
    const QString md5 = MD5(senha);
    TQuery sqlLogin(&gerenciador, "select * from representante where cnpj=:cnpj");
    sqlLogin.ParamByName("cnpj", usuario).Open();
    FRepresLogin = 0;
    QString versao;
    // More than one row may carry the same tax number. The walk goes on past rows whose verifier
    // does not match and stops at the first one that does.
    for (; !sqlLogin.Eof(); sqlLogin.Next()) {
        const QString armazenado = sqlLogin.FieldByName("senha").AsString();
        if (!ConferirSenha(armazenado, md5))
            continue;
        FRepresLogin = sqlLogin.FieldByName("codigo").AsInteger();
        versao = sqlLogin.FieldByName("vupdate").AsString();
        if (SenhaSemVerificador(armazenado))
            gerenciador.ExecSQL("update representante set senha = :senha where codigo = :codigo",
                                {{"senha", GerarVerificadorSenha(md5)}, {"codigo", FRepresLogin}});
        break;
    }
    // Zero stands for "no row matched", so a representante row with codigo 0 could not log in.
    // Without a match, an empty answer means there is nothing to go on, while a version means the
    // service knows the user and the local data has to be fetched.
    if (FRepresLogin == 0)
        return resposta.isEmpty() ? loginErroZundor : loginUpdate;
    // With the answer "12" and a vupdate of "11" the local data is behind and the result is
    // loginUpdate; FRepresLogin already holds the matched row by then. An empty answer skips the
    // comparison.
    if (!resposta.isEmpty() && resposta != versao)
        return loginUpdate;
    TConfig& config = Config();
    // PreencherRepres fills only the fields that belong to the user's type. Without this reset, a
    // representative logging in after a preposto would keep the preposto's code in the
    // configuration.
    config.FRepresentante.FCodigo = 0;
    config.FPreposto.FCodigo = 0;
    config.FGerente = 0;
    // The query stays open after the login. SelecionarFabrica searches its rows instead of asking
    // the database again.
    sqlFabricas.SetConnection(&gerenciador);
    sqlFabricas.ParamByName("repres", FRepresLogin).Open();
    return loginValido;
}

// Makes the company with this id the current one. The checks come before any state is changed, so
// a refused company leaves colours, configuration and FSelectedDB as they were; the company
// connection, however, is closed first and is not reopened here on refusal. A blocked company or
// an unknown type shows a message and returns false, an id not in the list returns false silently,
// and an invalid database name throws.
bool TdmGlobal::SelecionarFabrica(QWidget* progressParent, const QString& id) {
    FConn->Close();
    if (!sqlFabricas.Active() || !sqlFabricas.Locate("codigo", id))
        return false;
    const TQuery& f = sqlFabricas;
    if (f.FieldByName("bloqueado").AsBoolean()) {
        MessageBoxSys(f.FieldByName("mensagem").AsString(), TMsgDlgType::mtError, mbOK);
        return false;
    }
    const QString tipo = f.FieldByName("tipo").AsString();
    if (!TiposUsuario.contains(tipo)) {
        MessageBoxSys(QString("O tipo de usuário \"%1\" desta fábrica não é reconhecido. "
                              "Atualize a lista de fábricas e tente novamente.")
                          .arg(tipo),
                      TMsgDlgType::mtError, mbOK);
        return false;
    }
    const QString banco = f.FieldByName("caminhobanco").AsString();
    if (!NomeBancoValido(banco))
        throw Exception(QString("O nome do banco de dados da fábrica \"%1\" é inválido.").arg(banco));

    // The icon colour is the one read without alpha: an eight-digit value that would be accepted
    // for the text or the menu falls back to DefaultCalloutColor here.
    const quint32 corIcone = CorFabrica(f.FieldByName("cor_icone").AsString(), DefaultCalloutColor, false);
    const quint32 corTexto = CorFabrica(f.FieldByName("cor_texto").AsString(), DefaultTextColor, true);
    const quint32 corMenu = CorFabrica(f.FieldByName("cor_menu").AsString(), DefaultMenuColor, true);
    // A company's "#FFFFFF" is white icons, never the list's own colours back.
    FCorIcone = corIcone;
    imgPrincipal->Tingir(QColor::fromRgba(corIcone));
    Servicos().AplicarCores(corTexto, corMenu, corIcone);

    // Kept so that Reconectar can select the same company again without being told its id.
    FSelectedDB = id;
    TConfig& config = Config();
    config.FUsuario = FUsuario;
    config.FSenha = FSenha;
    config.FFabricaGateway = f.FieldByName("webservice").AsString();
    config.FFabricaGatewayLocal = f.FieldByName("webservicelocal").AsString();
    config.FLocal = Servicos().CheckLocal();
    config.FTipoRepres = tipo;
    FBanco = banco;
    // Only the value 1 selects the JSON download; any other number means the whole database.
    FDownloadMode = f.FieldByName("download").AsInteger() == 1 ? TDownloadMode::dmJSON : TDownloadMode::dmDB;
    const int codRepresFabrica = f.FieldByName("codrepresfabrica").AsInteger();

    // The access is recorded in the manager database, not in the company's, and only once the
    // checks have passed. Reconectar comes through here as well, so a reconnection adds a row too.
    FGerenciador->Connection().ExecSQL("insert into log_acesso (usuario, mv, horario, enviado) values "
                                       "(:usuario, :mv, CURRENT_TIMESTAMP, 'false')",
                                       {{"usuario", FRepresLogin}, {"mv", id}});
    FConn->Open();
    // A null parent means a reconnection: the person already in the configuration stays, and
    // neither an import nor the choice of a representative is started.
    if (progressParent != nullptr)
        PreencherRepres(codRepresFabrica, tipo, progressParent);
    return true;
}

// Runs the whole selection again for the last company, with no parent widget so that the person is
// not loaded anew. It relies on sqlFabricas still being open from Login.
void TdmGlobal::Reconectar() {
    SelecionarFabrica(nullptr, FSelectedDB);
}

// Opaque white is passed on as an invalid QColor, which stands for "no tint" here.
// SelecionarFabrica calls Tingir directly because a company's white has to be applied as a real
// colour.
void TdmGlobal::ReloadImageList(quint32 cor) {
    FCorIcone = cor;
    imgPrincipal->Tingir(cor == 0xFFFFFFFFu ? QColor() : QColor::fromRgba(cor));
}

// Puts the logged-in person into the configuration from the company database. When that person's
// row is missing, the work is handed to ImportarRepres and the method returns without filling in
// the names itself. represLogado is the code within the company (codrepresfabrica), not the
// FRepresLogin of the manager database.
void TdmGlobal::PreencherRepres(int represLogado, const QString& tipo, QWidget* progressParent) {
    QString temporario = FDatabase;
    // Cuts off a three-character ending such as ".db": "dados/loja.db" becomes "dados/loja", and
    // the file looked for is "dados/loja-temp.db". If it exists while the connection is open, the
    // import takes precedence over the rows already present.
    temporario.chop(3);
    if (QFile::exists(temporario + "-temp.db") && FConn->Connected()) {
        Servicos().ImportarRepres(represLogado, tipo, progressParent);
        return;
    }
    TConnection& db = FConn->Connection();
    TConfig& config = Config();
    TQuery representante(&db, "select * from representante where codigo = :codigo");
    if (tipo == "P") {
        TQuery preposto(&db, "select * from preposto where codigo = :codigo");
        preposto.ParamByName("codigo", represLogado).Open();
        if (preposto.IsEmpty()) {
            Servicos().ImportarRepres(represLogado, tipo, progressParent);
            return;
        }
        config.FPreposto.FCodigo = preposto.FieldByName("codigo").AsInteger();
        PreencherRepresentante(config.FPreposto, preposto);
        config.FPreposto.FResponsavel = preposto.FieldByName("representante").AsInteger();
        config.FPreposto.FTipo = "P";
        // A preposto works on behalf of a representative, so both are loaded: the preposto from
        // the row just read, and the representative from the code in that row.
        config.FRepresentante.FCodigo = config.FPreposto.FResponsavel;
        representante.ParamByName("codigo", config.FRepresentante.FCodigo).Open();
        PreencherRepresentante(config.FRepresentante, representante);
        config.FRepresentante.FTipo = "R";
    } else if (tipo == "R" || tipo == "F") {
        representante.ParamByName("codigo", represLogado).Open();
        if (representante.IsEmpty()) {
            Servicos().ImportarRepres(represLogado, tipo, progressParent);
            return;
        }
        config.FRepresentante.FCodigo = represLogado;
        PreencherRepresentante(config.FRepresentante, representante);
        // Type "F" is stored as "R" here as well. The original letter remains available in
        // FTipoRepres, which SelecionarFabrica sets.
        config.FRepresentante.FTipo = "R";
    } else if (tipo == "G") {
        // A manager has no representative of their own. With an empty table there is nobody to
        // choose and the data is imported; otherwise the user picks one, and FRepresentante is
        // filled only when ButtonOKRepresClick runs.
        config.FGerente = represLogado;
        if (db.ExecSQLScalar("select count(*) from representante").toInt() == 0)
            Servicos().ImportarRepres(represLogado, tipo, progressParent);
        else
            ExibirRepresentantes(progressParent);
    } else {
        throw Exception(QString("O tipo de usuário \"%1\" não é reconhecido.").arg(tipo));
    }
}

// Copies names and codes into a list, so that the dialog does not depend on the open query. The
// choice comes back through the two callbacks, which capture this object and therefore need it to
// be alive when they run.
void TdmGlobal::ExibirRepresentantes(QWidget* dialogParent) {
    TQuery sqlRepres(&FConn->Connection(), "select * from representante order by nome");
    sqlRepres.Open();
    QList<TItemRepresentante> itens;
    for (; !sqlRepres.Eof(); sqlRepres.Next())
        itens.append({sqlRepres.FieldByName("nome").AsString(), sqlRepres.FieldByName("codigo").AsInteger()});
    Servicos().EscolherRepresentante(
        dialogParent, itens, [this](int codigo) { ButtonOKRepresClick(codigo); },
        [this] { ButtonCancelRepresClick(); });
}

// The dialog hands back just a code, so the remaining data of the representative is read here by
// that code.
void TdmGlobal::ButtonOKRepresClick(int codigo) {
    TQuery representante(&FConn->Connection(), "select * from representante where codigo = :codigo");
    representante.ParamByName("codigo", codigo).Open();
    TConfig& config = Config();
    config.FRepresentante.FCodigo = codigo;
    PreencherRepresentante(config.FRepresentante, representante);
    config.FRepresentante.FTipo = "R";
}

void TdmGlobal::ButtonCancelRepresClick() {
    Servicos().ExibirFabricas();
}

void TdmGlobal::ConfigProxy(TNetHTTPRequest& con) {
    if (ProxyConfig.Active)
        ApplyProxyConfig(con);
}

void TdmGlobal::ConfigProxySincronia() {
    if (FSincronia != nullptr)
        FSincronia->ConfigurarRequest([this](TNetHTTPRequest& request) { ConfigProxy(request); });
}

// When no company uses this database name, info is left untouched and the caller sees the values
// it came with. Sincronia is not read from the row: it receives the moment of this call.
void TdmGlobal::getBancoInfo(const QString& banco, TBancoInfo& info) {
    TQuery q(&FGerenciador->Connection(), "select * from fabrica where caminhobanco = :banco");
    q.ParamByName("banco", banco).Open();
    if (q.IsEmpty())
        return;
    info.MV = q.FieldByName("codigo").AsInteger();
    info.Webservice = q.FieldByName("webservice").AsString();
    info.WebserviceLocal = q.FieldByName("webservicelocal").AsString();
    info.Banco = q.FieldByName("caminhobanco").AsString();
    info.Repres = q.FieldByName("representante").AsInteger();
    info.RepresFabrica = q.FieldByName("codrepresfabrica").AsInteger();
    info.Tipo = q.FieldByName("tipo").AsString();
    info.Sincronia = QDateTime::currentDateTime();
}

// Stores the login twice: in login_hist, one row per tax number, and in config as the latest one.
// The upsert needs a unique constraint on login_hist.cnpj. With lembrarSenha off, an empty
// QVariant is bound, so the password is written as null while the tax number is still remembered.
void TdmGlobal::LembrarLogin(const QString& cnpj, const QString& senha, bool lembrarSenha) {
    TConnection& gerenciador = FGerenciador->Connection();
    const QVariant protegida = lembrarSenha ? QVariant(ProtegerSenha(senha)) : QVariant();
    gerenciador.ExecSQL("insert into login_hist (cnpj, senha) values (:cnpj, :senha) "
                        "on conflict (cnpj) do update set senha = excluded.senha",
                        {{"cnpj", cnpj}, {"senha", protegida}});
    gerenciador.ExecSQL("update config set login_usuario = :cnpj, login_senha = :senha, "
                        "login_historico_senha = :lembrar",
                        {{"cnpj", cnpj}, {"senha", protegida}, {"lembrar", lembrarSenha}});
    // Has no where clause on purpose of scope: switching the option off clears the passwords of
    // all remembered users, not just this one's.
    if (!lembrarSenha)
        gerenciador.ExecSQL("update login_hist set senha = null");
}

// A password stored as null turns into an empty string through toString before it reaches
// DesprotegerSenha.
QString TdmGlobal::SenhaLembrada(const QString& cnpj) {
    return DesprotegerSenha(
        FGerenciador->Connection()
            .ExecSQLScalar("select senha from login_hist where cnpj = :cnpj", {{"cnpj", cnpj}})
            .toString());
}

QString TdmGlobal::GetUrlString(const QString& url) {
    return Request.Get(url).ContentAsString();
}

QString TdmGlobal::PostUrlString(const QString& url, const UrlEncoding::TFields& params) {
    return Request.Post(url, params).ContentAsString();
}
