// The main block: fixes the process for Brazil and opens what the application has so far.

#include "platform/sys/DataFolder.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sarvelinko");

    QWidget window;
    window.setWindowTitle("Sarvelinko");
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(QString("Sarvelinko\n\nAs telas de entrada ainda não estão prontas.\n"
                                    "Pasta de dados: %1")
                                .arg(DataFolder::Root()));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    window.resize(640, 400);
    window.show();
    return app.exec();
}
