#include "Application.h"

#include <QtGlobal>

int main(int argc, char** argv)
{
    // The resources live in a static library: nothing would pull them into the program otherwise.
    Q_INIT_RESOURCE(tarvex);
    return RunApplication(argc, argv);
}
