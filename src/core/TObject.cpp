#include "TObject.h"
