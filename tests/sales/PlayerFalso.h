#pragma once
// A player for the viewers' tests: it plays nothing, keeps what it was told and hands over frames
// and failures when the test says. Main thread only.

#include "sales/uPlayerVideo.h"

#include <QStringList>

class TPlayerFalso final : public TPlayerVideo {
public:
    TPlayerFalso() { ++Vivos; }
    ~TPlayerFalso() override { --Vivos; }

    QString FileName() const override { return Arquivo; }
    void setFileName(const QString& arquivo) override {
        Arquivo = arquivo;
        Chamadas << "setFileName " + arquivo;
    }
    bool HasMedia() const override { return !Arquivo.isEmpty(); }
    void Play() override {
        Tocando = true;
        Chamadas << QString("Play %1").arg(Tempo);
    }
    void Stop() override {
        Tocando = false;
        Chamadas << "Stop";
    }
    bool Playing() const override { return Tocando; }
    qint64 Duration() const override { return Duracao; }
    qint64 CurrentTime() const override { return Tempo; }
    void setCurrentTime(qint64 tempo) override {
        Tempo = tempo;
        Chamadas << QString("setCurrentTime %1").arg(tempo);
    }
    void Clear() override {
        Tocando = false;
        Arquivo.clear();
        Chamadas << "Clear";
    }

    // The video ran to its end.
    void Terminar() {
        Tempo = Duracao;
        Tocando = false;
        if (OnEstado)
            OnEstado();
    }

    QString Arquivo;
    bool Tocando = false;
    qint64 Duracao = 3000;
    qint64 Tempo = 0;
    QStringList Chamadas;
    // How many fakes exist now.
    static inline int Vivos = 0;
};

// Registers a fake as the viewers' player for as long as it lives; `ultimo` is the one made last.
class TPlayersFalsos final {
public:
    TPlayersFalsos() {
        RegistrarPlayer([this] {
            auto player = std::make_unique<TPlayerFalso>();
            Ultimo = player.get();
            return player;
        });
    }
    ~TPlayersFalsos() { RegistrarPlayer({}); }
    TPlayerFalso* Ultimo = nullptr;
};
