#include "app/service_table.h"

namespace Source {

ServiceTable MakeServiceTable() {
    ServiceTable table;
    return table;
}

} // namespace Source
