// Nolv Hydraulics desktop program. One optional argument: a project file to open.
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Nolv Hydraulics");
    QApplication::setOrganizationName("Nolv");
    // The main window joins with the main-window work; until then the program only
    // initialises and exits cleanly.
    return 0;
}
