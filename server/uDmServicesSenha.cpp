// The password change of the logged agency on the central service.

#include "data/uDMSincroniaConfig.h"
#include "data/uVerificadorSenha.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "server/LogCategory.h"
#include "server/uDmServices.h"
#include "server/uJSONValor.h"

bool TdmServices::AlterarSenha(const QString& cnpj, const QString& SenhaAtual, const QString& NovaSenha) {
    // An unreadable log-in answer raises to the application's error display: nothing is changed.
    const TJSONObject sessao(SessaoCentral(cnpj, SenhaAtual));
    const QString token = TextoDoValor(sessao, "TOKEN");
    QString resposta;
    try {
        // The central service takes both passwords as typed; the query encoding keeps "&", "+", "#"
        // and blanks inside their values.
        resposta = Request
                       .Get(ConfigAtual().FZundorGateway + "gerencia/alterarsenharepres",
                            {{"pid", token}, {"cnpj", cnpj}, {"senha", SenhaAtual}, {"novasenha", NovaSenha}})
                       .ContentAsString();
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Alteração de senha não enviada:" << e.what();
        MessageBoxSys("Não foi possível alterar a senha. Verifique sua conexão com a internet.",
                      TMsgDlgType::mtError, mbOK);
        return false;
    }
    const QString semConfirmacao = "O servidor não confirmou a alteração da senha. A senha não foi alterada.";
    bool sucesso = false;
    QString mensagem;
    try {
        const TJSONObject json(resposta);
        if (TextoDoValor(json, "success").isEmpty()) {
            MessageBoxSys(semConfirmacao, TMsgDlgType::mtError, mbOK);
            return false;
        }
        sucesso = json.getBoolean("success");
        mensagem = TextoDoValor(json, "message");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Resposta da alteração de senha ilegível:" << e.what();
        MessageBoxSys(semConfirmacao, TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (!sucesso) {
        MessageBoxSys(mensagem, TMsgDlgType::mtError, mbOK);
        return false;
    }
    // The off-line log-in checks the new password against this verifier from now on.
    dmGlobal->sqlGerenciador().Connection().ExecSQL(
        "update representante set senha = :senha where cnpj = :cnpj",
        {{"senha", GerarVerificadorSenha(MD5(NovaSenha))}, {"cnpj", cnpj}});
    MessageBoxSys(mensagem, TMsgDlgType::mtInformation, mbOK);
    return true;
}
