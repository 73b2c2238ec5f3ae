/*
 * Builds the application from the command-line arguments and returns its InitInstance result as
 * the exit code.
 */
#include "ombrevane/ui/tessivarapp.h"

int main(int argc, char** argv) {
    ombrevane::CTessivarApp app(argc, argv);
    return app.InitInstance();
}
