/*
 * Fetches the dog's idle picture and the four sausage pieces once, for the dog and sausage views
 * to share; those views draw nothing for a picture that is not set.
 */
#include "match3/game/field/tile/dog/DogResources.h"

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void DogResources::initialize(ResourceBuilder& builder) {
    dogIdle = builder.createObject("CoverDog");
    sausageBase = builder.createObject("CoverSausage_body");
    sausageLeft = builder.createObject("CoverSausage_left");
    sausageRight = builder.createObject("CoverSausage_right");
    sausageConnector = builder.createObject("CoverSausage_connection");
    kestrel::Log.debug("field-resources", "Initialized DogResources");
}

}  // namespace match3
