// Expected decimal forms, computed with Python's fractions module and not with
// the program: each value is the exact rational of its hex literal; the steps
// (E from the binary exponent, P from 10^(|k| mod 8) and the table factors,
// the scaling, the rounding to an integer and the division by ten) were done
// in exact rationals, each product and quotient rounded by hand to a 64-bit
// significand (nearest, ties to even), each rounding to an integer ties to
// even. For values below 1e-4915 the factor 10^4096 was applied to a * P, as
// the program does there. Decimal notes name the number whose nearest real
// the literal is.
#include "decimal_form_cases.h"

const DecimalFormCase kDecimalFormCases[] = {
    {0x1.999999999999999ap-4L, "100000000000000000", -1, "0.1"},
    {0x1.0624dd2f1a9fbe76p-12L, "250000000000000000", -4, "0.00025"},
    {0x1.5d66666666666666p+6L, "873500000000000000", 1, "87.35"},
    {0x1.34a4584f4c6e6d9cp+10L, "123456789000000000", 3, "1234.56789"},
    {0x1.e240ca05bc01a36ep+16L, "123456789150000000", 5, "123456.78915"},
    {0x1.8ffff583a53b8e4cp+6L, "999999600000000000", 1, "99.99996"},
    {0x1.5af1d78b58c40000p+66L, "100000000000000000", 20, "10^20"},
    {0x1.3426172c74d822b8p+116L, "100000000000000000", 35, "10^35"},
    {0x1.812f9cf7920e2b66p+119L, "100000000000000000", 36, "10^36"},
    {0x1.a82bc4b32f8e294cp-27L, "123450000000000000", -8, "0.000000012345"},
    {0x1.921fb54442d1846ap+1L, "314159265358979324", 0, "pi"},
    {0x1.56e1fc2f8f358d94p-997L, "100000000000000000", -300, "10^-300"},
    {0x1.7e43c8800759ba5ap+996L, "100000000000000000", 300, "10^300"},
    {0x1.a3750647fcab18c2p+13287L, "100000000000000000", 4000, "10^4000"},
    {0x1.387ae70c9e700b80p-13288L, "100000000000000000", -4000, "10^-4000"},
    {0x1.5555555555555556p-2L, "333333333333333333", -1, "1/3"},
    {0x1.5555555555555556p-1L, "666666666666666667", -1, "2/3"},
    {0x1.a055690d9db80064p+63L, "150000000000000000", 19, "tie on the division by ten: to even, down"},
    {0x1.a055690d9db8012cp+63L, "150000000000000002", 19, "tie on the division by ten: to even, up"},
    {0x1.fffffffffffffffep+63L, "184467440737095516", 19, "largest 64-bit integer"},
    {0x1.0000000000000000p+0L, "100000000000000000", 0, "one"},
    {0x1.fffffffffffffffep+16383L, "118973149535723176", 4932, "largest real"},
    {0x1.0000000000000000p-16382L, "336210314311209351", -4932, "smallest normal real"},
    {0x1.8000000000000000p-16329L, "454246993875023931", -4916, "below 1e-4915: last factor applied apart"},
    {0x1.59fe5052b31b188ap-16381L, "908801204522302608", -4932, "random, 2^-16381"},
    {0x1.ce2e792a041cbec8p-16365L, "795597821922585315", -4927, "random, 2^-16365"},
    {0x1.eb6a1986a7aa800cp-16352L, "692977065735274258", -4923, "random, 2^-16352"},
    {0x1.89ae7ae6b4f425cap-16188L, "129818116043008581", -4873, "random, 2^-16188"},
    {0x1.eabef31f1423811ap-12000L, "836890705061566907", -3613, "random, 2^-12000"},
    {0x1.1582840a7f89ca7ep-4000L, "822348199522053725", -1205, "random, 2^-4000"},
    {0x1.fc49ab50431d5612p-1000L, "185299407710512092", -301, "random, 2^-1000"},
    {0x1.dcd64561c41cbe1ap-200L, "115912652824255215", -60, "random, 2^-200"},
    {0x1.b7e351f0766558aep-64L, "931499007203879339", -20, "random, 2^-64"},
    {0x1.299300547b4e5c76p-30L, "108256871966841427", -9, "random, 2^-30"},
    {0x1.d3ee176d0e097ff8p-14L, "111563216436463114", -4, "random, 2^-14"},
    {0x1.256f43ca58b0f5c8p-5L, "358196567565497404", -2, "random, 2^-5"},
    {0x1.935419e5707e9da6p-1L, "787751015908950009", -1, "random, 2^-1"},
    {0x1.059abb07abd830dep+2L, "408756900548121665", 0, "random, 2^2"},
    {0x1.819103a9e1acc206p+9L, "771132924304192344", 2, "random, 2^9"},
    {0x1.772cf8fa363255b0p+30L, "157360083055292639", 9, "random, 2^30"},
    {0x1.4b093a6a465c113ep+56L, "931783637869762732", 16, "random, 2^56"},
    {0x1.741e7b2ef90ca17cp+59L, "837937646033986828", 17, "random, 2^59"},
    {0x1.bd39b1d5192d6b3ep+60L, "200511680933493727", 18, "random, 2^60"},
    {0x1.2aa9dc6413635adep+64L, "215209746167467445", 19, "random, 2^64"},
    {0x1.f488008812c95e3ep+90L, "242042064581642242", 27, "random, 2^90"},
    {0x1.61784e15402f5a2ap+119L, "917660433294344270", 35, "random, 2^119"},
    {0x1.a3babcf598fbf800p+120L, "217935988281569869", 36, "random, 2^120"},
    {0x1.5269f76f829ca848p+121L, "351429119012006485", 36, "random, 2^121"},
    {0x1.d5cd5b71c9aa7b74p+500L, "600721106403498863", 150, "random, 2^500"},
    {0x1.24c7f0f84778baa0p+3000L, "140698655397009898", 903, "random, 2^3000"},
    {0x1.f14a1434ac8358eep+9000L, "361684741245297297", 2709, "random, 2^9000"},
    {0x1.2ab14c39fdb1e748p+16188L, "138214708434002202", 4873, "random, 2^16188"},
    {0x1.e8f09dc6ec74a196p+16300L, "117474834970546278", 4907, "random, 2^16300"},
    {0x1.b6ed58323c5874dcp+16383L, "101993247496024542", 4932, "random, 2^16383"},
    {0x1.0000000000000000p-681L, "099671949510975675", -205, "2^-681: the exponent comes out one high, leading zero"},
    {0x1.0000000000000000p-877L, "099241610332960957", -264, "2^-877: the exponent comes out one high, leading zero"},
    {0x1.0000000000000000p-1166L, "099775762589933971", -351, "2^-1166: the exponent comes out one high, leading zero"},
};

const std::size_t kDecimalFormCaseCount = sizeof kDecimalFormCases / sizeof kDecimalFormCases[0];
