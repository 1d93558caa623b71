#include "road/PickUpLineControl.h"

#include "road/IndexControl.h"

namespace cs {

void PickUpLineControl::setIndex() {
    if (IndexControl* marker = IC.get()) {
        marker->IndexNumber = IndexNumber;
    }
}

} // namespace cs
