/*
 * Ties the group's fields to their saved keys, two of which differ from the field names.
 */
#include "online/model/ab_test_groups_model.h"

#include "engine/data/codec.h"

namespace Source {

void ABTestGroupsModel::Describe(Fields& fields) {
    fields("GroupId", GroupId);
    fields("GroupIdSource", Source);
    fields("SGI", ServerGroupInfo);
}

} // namespace Source
