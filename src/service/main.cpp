#include <QCoreApplication>

#include "core/dm1.h"

// The rate-update service; its ticks come with the service module.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Tdm1 modul;
    return 0;
}
