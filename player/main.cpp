/*
 * Registers all types, then lets exhibitMain run the command line.
 */
#include "behaviour/behaviour_types.h"
#include "player/commands.h"

int main(int argc, char** argv) {
  exhibit::registerAllTypes();
  return exhibit::exhibitMain(argc, argv);
}
