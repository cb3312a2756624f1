#include "report/decimal_form.h"

DecimalForm MakeDecimalForm(Real value) {
  (void)value;
  return {};
}
