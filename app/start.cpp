#include "app/start.h"

namespace tuvexa {

int StartProgram() { return 0; }

}  // namespace tuvexa
