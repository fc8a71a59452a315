#pragma once
// The application object of Qt for this program: an exception that leaves any event handler
// reaches the application's error handler instead of ending the program.
// User-interface thread only.

#include <QApplication>

class TAplicacao final : public QApplication {
    Q_OBJECT

public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
