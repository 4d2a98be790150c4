/*
 * Defines the one object that stands for each place in a cell. The constructor is constexpr and
 * the names are literals, so the objects are ready before any dynamic initialisation, such as that
 * of the producer tags that keep their addresses.
 */
#include "match3/engine/field/generator/sequence/ProducerLayer.h"

namespace match3::sequence {

const ProducerLayer ProducerLayer::None("none");
const ProducerLayer ProducerLayer::Chip("chip");
const ProducerLayer ProducerLayer::Honey("honey");
const ProducerLayer ProducerLayer::Bound("bound");
const ProducerLayer ProducerLayer::Chocolate("chocolate");
const ProducerLayer ProducerLayer::Stone("stone");
const ProducerLayer ProducerLayer::Ice("ice");
const ProducerLayer ProducerLayer::Golden("golden");
const ProducerLayer ProducerLayer::Energycube("energycube");
const ProducerLayer ProducerLayer::Jam("jam");
const ProducerLayer ProducerLayer::Frozen("frozen");
const ProducerLayer ProducerLayer::FizzPurple("fizzpurple");
const ProducerLayer ProducerLayer::FizzBlue("fizzblue");
const ProducerLayer ProducerLayer::CatsBusket("catsbusket");
const ProducerLayer ProducerLayer::Statue("statue");
const ProducerLayer ProducerLayer::Gum("gum");
const ProducerLayer ProducerLayer::Aquarium("aquarium");
// The names of this layer and the next equal the ids of the tags aimed at them, "jreciever" and
// "ereciever", and differ from the constants' names.
const ProducerLayer ProducerLayer::JamReciever("jreciever");
const ProducerLayer ProducerLayer::EnergyCubeReciever("ereciever");
const ProducerLayer ProducerLayer::Butterfly("butterfly");
const ProducerLayer ProducerLayer::Chest("chest");

}  // namespace match3::sequence
