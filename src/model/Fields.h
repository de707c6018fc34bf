// Every concrete field class.
#pragma once

#include "model/CodedFields.h"
#include "model/DataFields.h"
#include "model/FieldLink.h"
#include "model/NumericFields.h"
#include "model/TagDateFields.h"
