/*
 * Entry point: returns StartProgram's result as the process exit code.
 */
#include "app/start.h"

int main() { return tuvexa::StartProgram(); }
