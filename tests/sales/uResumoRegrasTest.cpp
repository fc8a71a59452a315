/*
 * Checks the instalment rules without any screen: how due days are spread around a term's mean,
 * which requests are refused, and when an average is accepted.
 */
#include "sales/uResumoRegras.h"

#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

TEST(ResumoRegrasTest, InstalmentDaysAverageTheTermsMean) {
    // The first day is the mean less half the total span: 50 − 20 × 4 / 2 = 10, then steps of 20.
    EXPECT_EQ(GerarDiasParcelas(5, 20, 50), (QList<qint64>{10, 30, 50, 70, 90}));
    EXPECT_EQ(GerarDiasParcelas(3, 30, 60), (QList<qint64>{30, 60, 90}));
    EXPECT_EQ(GerarDiasParcelas(1, 0, 45), (QList<qint64>{45}));
    EXPECT_EQ(GerarDiasParcelas(MaxParcelas, 0, 30).size(), MaxParcelas);

    const QString diminua =
        "Erro ao gerar as parcelas. Diminua a quantidade de parcelas ou o intervalo de dias.";
    const struct {
        int N, Intervalo;
        double Medio;
        QString Mensagem;
    } erros[] = {
        {3, 45, 40, diminua},
        {4, 30, 30, diminua},
        {MaxParcelas + 1, 0, 30, diminua},
        {0, 30, 30, "Erro ao gerar as parcelas. A quantidade deve ser maior que zero."},
    };
    for (const auto& e : erros) {
        try {
            GerarDiasParcelas(e.N, e.Intervalo, e.Medio);
            ADD_FAILURE() << e.N << " parcelas a cada " << e.Intervalo;
        } catch (const Exception& ex) {
            EXPECT_EQ(ex.Message(), e.Mensagem);
        }
    }

    EXPECT_TRUE(MediaParcelasAceita({10, 30, 50, 70, 90}, 50));
    // The sum 251 over 5 is 50.2, just above the mean; 50 exactly still passes.
    EXPECT_FALSE(MediaParcelasAceita({10, 30, 50, 70, 91}, 50));
    EXPECT_FALSE(MediaParcelasAceita({}, 50));
}
