/*
 * Recycles chip generators through a shared pool and saves or loads their settings, leaving the
 * colour weights to the inherited methods. Position and side come only from Make; read leaves them
 * as they are.
 */
#include "match3/level/generator/Generator.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

Generator* Generator::Make(int32_t row, int32_t column, const Side& side) {
    Generator* g = kestrel::FreeList<Generator>::Immortal().Take();
    g->row_ = row;
    g->column_ = column;
    g->side_ = &side;
    // The pool can return a used generator, so every setting is put back to its starting value,
    // the inherited weights included.
    g->sequence.reset();
    g->new_sequence = true;
    g->edgeOnly = false;
    g->liquidOnly = false;
    g->valve.reset();
    g->valve_finite = false;
    g->initializeWeights();
    return g;
}

void Generator::dispose() {
    sequence.reset();
    valve.reset();
    side_ = nullptr;
    kestrel::FreeList<Generator>::Immortal().Give(this);
}

void Generator::store(kestrel::IStore& store) const {
    // An empty sequence is left out just like an absent one, so it comes back as no value after a
    // reload.
    if (hasText(sequence))
        store.storeStringID("seq", *sequence);
    if (edgeOnly)
        store.storeBoolean("edgeonly", true);
    if (liquidOnly)
        store.storeBoolean("liquidonly", true);
    if (new_sequence)
        store.storeBoolean("new_seq", true);
    if (hasText(valve))
        store.storeText("valve", *valve);
    if (valve_finite)
        store.storeBoolean("valve_finite", true);
    store_weights(store);
}

void Generator::read(kestrel::IRead& read) {
    sequence = read.readString("seq", std::nullopt);
    edgeOnly = read.readBoolean("edgeonly", false);
    liquidOnly = read.readBoolean("liquidonly", false);
    // An absent key means false here, although Make starts with true; that is why store writes the
    // key when the flag is set.
    new_sequence = read.readBoolean("new_seq", false);
    valve = read.readString("valve", std::nullopt);
    valve_finite = read.readBoolean("valve_finite", false);
    read_weights(read);
}

}  // namespace match3
