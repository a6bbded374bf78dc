object fmMain: TfmMain
  Font.Height = -11
  Font.Style = [fsBold]
  Color = clNavy
  Constraints.MinHeight = 300
end
