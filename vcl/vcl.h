// Everything a form's code uses, in one include.
#pragma once

#include "vcl/application.h"
#include "vcl/description.h"
#include "vcl/exception.h"
#include "vcl/float_to_str.h"
#include "vcl/font.h"
#include "vcl/form.h"
#include "vcl/format_settings.h"
#include "vcl/label.h"
#include "vcl/mul_div.h"
#include "vcl/timer.h"
#include "vcl/types.h"
